#pragma once
// The logged-in user, the last error text and the calls of the online service. Each call empties the
// last error text first and sets it when it fails; they block the calling thread, and worker threads make
// them too. Session keys, session ids and login hashes are never logged. The asynchronous forms build a
// request for RequestBroker::Start and send nothing themselves.
//
// The user and the error text are read and written under the lock it is given (the client's one lock,
// which its other parts share); it is never held across a network exchange.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "client/ClientUser.h"
#include "core/String.h"

class SaveInfo;
class UserInfo;
class APIRequest;
class WebRequest;

// The result of a synchronous online call; calls that return an object return null instead.
enum CallStatus
{
    CallOk = 0,
    CallFailed = 1,
};

class ClientSession
{
public:
    // A notification the service sends with a login's reply.
    using NotificationSink = std::function<void(std::pair<String, ByteString> notification)>;

    ClientSession(std::recursive_mutex &lock, NotificationSink notificationSink);
    ClientSession(const ClientSession &) = delete;
    ClientSession &operator=(const ClientSession &) = delete;

    User GetUser();
    void SetUser(User user);
    String GetLastError();
    void SetLastError(String error);

    // The verdict on a reply's body and status, as the last error text and the result.
    CallStatus CheckServerReply(const char *body, int status, bool json);
    // Fills user from the service's reply; it does not become the logged-in user.
    CallStatus Login(ByteString username, ByteString password, User &user);
    CallStatus UploadSave(SaveInfo &save);
    CallStatus Vote(int saveID, int direction);
    CallStatus FavouriteSave(int saveID, bool favourite);
    CallStatus DeleteSave(int saveID);
    CallStatus UnpublishSave(int saveID);
    CallStatus PublishSave(int saveID);
    CallStatus ReportSave(int saveID, String reason);
    // The save's whole new tag list, or null.
    std::unique_ptr<std::vector<ByteString>> AddTag(int saveID, ByteString tag);
    std::unique_ptr<std::vector<ByteString>> RemoveTag(int saveID, ByteString tag);
    std::unique_ptr<SaveInfo> GetSave(int saveID, int saveDate);
    // The body (a malloc block, zero-terminated past its length, released with free) or null.
    unsigned char *GetSaveData(int saveID, int saveDate, int &dataLength);
    std::vector<unsigned char> GetSaveData(int saveID, int saveDate);
    // The lists of a failed call are empty or hold what was read before the fault; the last error text
    // tells failure from an empty page.
    std::vector<std::unique_ptr<SaveInfo>> SearchSaves(int start, int count, String query, ByteString sort,
                                                       ByteString category, int &resultCount);
    std::vector<std::pair<ByteString, int>> GetTags(int start, int count, String query, int &resultCount);
    CallStatus AddComment(int saveID, String comment);
    // New requests, for RequestBroker::Start.
    std::unique_ptr<APIRequest> SaveUserInfoAsync(UserInfo info);
    std::unique_ptr<APIRequest> GetUserInfoAsync(ByteString username);
    std::unique_ptr<APIRequest> GetSaveAsync(int saveID, int saveDate);
    std::unique_ptr<APIRequest> GetCommentsAsync(int saveID, int start, int count);
    std::unique_ptr<WebRequest> GetSaveDataAsync(int saveID, int saveDate);

private:
    std::unique_ptr<std::vector<ByteString>> EditTag(const char *operation, int saveID, const ByteString &tag);

    std::recursive_mutex &lock;
    NotificationSink notificationSink;
    User authUser;
    String lastError;
};
