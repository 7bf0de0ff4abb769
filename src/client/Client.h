#pragma once
// The process-wide service object: the facade over the client's parts (the preferences, the local files
// with the stamps and the author information, the session with the online calls), which it owns and
// forwards to; beside them it keeps the start-up check of the online service, what the service pushes
// at start (the message of the day, notifications, the update offer), and the listeners told of what
// changes.
//
// One recursive lock, shared by the parts, guards what worker threads share with the main thread: the
// preference tree and the first-run flag, the logged-in user, the last error text, the stamp list and its
// counters. It is held for the whole of a preference or stamp operation, file input and output included,
// and never while a listener is called or the network is waited on. Everything else is touched on the
// main thread only.
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <json/json.h>

#include "client/ClientLocalFiles.h"
#include "client/ClientPreferences.h"
#include "client/ClientSession.h"
#include "client/ClientUser.h"
#include "client/DesktopIntegration.h"
#include "core/String.h"

class GameSave;
class SaveFile;
class SaveInfo;
class UserInfo;
class SaveComment;
class APIRequest;
class WebRequest;
struct HttpRequest;

enum UpdateType
{
    UpdateStable = 0,
    UpdateBeta = 1,
    UpdateSnapshot = 2,
};

struct UpdateInfo
{
    ByteString File;
    String Changelog;
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Build = 0;
    int32_t Time = 0;
    UpdateType Type = UpdateStable;
};

class Client;

class ClientListener
{
public:
    virtual ~ClientListener();
    virtual void NotifyUpdateAvailable(Client *client);
    virtual void NotifyAuthUserChanged(Client *client);
    virtual void NotifyMessageOfTheDay(Client *client);
    virtual void NotifyNewNotification(Client *client, std::pair<String, ByteString> notification);
};

// Where the online service lives. Requests go to these names, or through the proxy when one is set.
namespace ServiceAddresses
{
constexpr const char *ApiHost = "api.sablix.example";
// The service's web pages for people (registration).
constexpr const char *WebHost = "sablix.example";
// The update host serves the alternate start-up document and the update packages, both under the
// fixed folder UpdateFolder: "http://" + UpdateHost + UpdateFolder + "/Startup.json" or + a package's path.
constexpr const char *UpdateHost = "updates.sablix.example";
constexpr const char *UpdateFolder = "/SBX";
// Save data, thumbnails and avatars.
constexpr const char *StaticHost = "static.sablix.example";
// The service's own account that posts comments; its name is drawn in light blue in comment lists.
constexpr const char *CommentBotName = "SablixBot";
}

// The program's own build and snapshot numbers, against which update offers are judged.
constexpr int SablixBuildNumber = 340;
constexpr int SablixSnapshotID = 1;

ByteString IntToByteString(int value);

class Client
{
public:
    // The program uses Instance; tests build their own clients in a directory of their own. Either
    // reads "sablix.pref" of the working directory.
    Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;
    ~Client();
    static Client &Instance();

    // The parts, for code that needs one alone.
    ClientPreferences &Preferences() { return preferences; }
    ClientLocalFiles &LocalFiles() { return localFiles; }
    ClientSession &Session() { return session; }

    void Initialise(ByteString proxy);
    void Shutdown();
    void SetProxy(ByteString proxy);

    User GetAuthUser();
    void SetAuthUser(User user);

    void AddListener(ClientListener *listener);
    void RemoveListener(ClientListener *listener);
    void NotifyUpdateAvailable();
    void NotifyAuthUserChanged();
    void NotifyMessageOfTheDay();
    void NotifyNewNotification(std::pair<String, ByteString> notification);

    void SetMessageOfTheDay(String message);
    String GetMessageOfTheDay();
    void AddServerNotification(std::pair<String, ByteString> notification);
    std::vector<std::pair<String, ByteString>> GetServerNotifications();
    UpdateInfo GetUpdateInfo();
    bool IsUpdateAvailable();
    String GetLastError();
    void ClearThumbnailRequests();

    // Start-up check and tick.
    void Tick();
    bool CheckStartupReply(HttpRequest *request, bool primary);
    // The body of a start-up reply (status 200): taken up to its first fault, silently.
    void ApplyStartupReply(const char *data, size_t length, bool primary);
    // Opens a link that came from the service (a notification, the message of the day) in the browser,
    // and only when it is an http or https address; false when it was refused. A link handed on whose
    // opener could not be run leaves why in problem (Platform::OpenLink), when given.
    static bool OpenServiceLink(const ByteString &link, ByteString *problem = nullptr);

    // Preferences (see ClientPreferences).
    ByteString GetPrefByteString(ByteString path, ByteString defaultValue);
    String GetPrefString(ByteString path, String defaultValue);
    double GetPrefNumber(ByteString path, double defaultValue);
    int GetPrefInteger(ByteString path, int defaultValue);
    unsigned int GetPrefUInteger(ByteString path, unsigned int defaultValue);
    bool GetPrefBool(ByteString path, bool defaultValue);
    std::vector<ByteString> GetPrefByteStringArray(ByteString path);
    std::vector<String> GetPrefStringArray(ByteString path);
    std::vector<double> GetPrefNumberArray(ByteString path);
    std::vector<int> GetPrefIntegerArray(ByteString path);
    std::vector<unsigned int> GetPrefUIntegerArray(ByteString path);
    std::vector<bool> GetPrefBoolArray(ByteString path);
    void SetPref(ByteString path, Json::Value value);
    void SetPrefString(ByteString path, String value);
    void SetPrefArray(ByteString path, std::vector<Json::Value> value);
    bool IsFirstRun();
    // Writes the logged-in user's record with them.
    bool WritePrefs();
    static Json::Value GetPrefValue(const Json::Value &tree, ByteString path, Json::Value defaultValue);
    static Json::Value SetPrefValue(Json::Value tree, ByteString path, Json::Value value);

    // Local files (see ClientLocalFiles).
    static const size_t MaxReadBytes;
    std::vector<char> ReadFile(ByteString path);
    std::vector<char> ReadFile(const ByteString &path, size_t maxBytes, ByteString *failure = nullptr);
    // True when it FAILED.
    bool WriteFile(std::vector<char> data, ByteString path, ByteString *failure = nullptr);
    bool WriteFile(std::vector<unsigned char> data, ByteString path, ByteString *failure = nullptr);
    bool FileExists(ByteString path);
    int MakeDirectory(ByteString path);
    std::vector<ByteString> DirectorySearch(ByteString directory, ByteString search, ByteString extension);
    std::vector<ByteString> DirectorySearch(ByteString directory, ByteString search,
                                            std::vector<ByteString> extensions);

    // Stamps (see ClientLocalFiles). A new stamp names the logged-in user as its author.
    ByteString AddStamp(GameSave *save, ByteString *failure = nullptr);
    SaveFile *GetStamp(ByteString stampID);
    void DeleteStamp(ByteString stampID);
    bool RemoveStamp(ByteString stampID);
    void MoveStampToFront(ByteString stampID);
    void RescanStamps();
    std::vector<ByteString> GetStamps(int start, int count);
    int GetStampsCount();
    int WriteStampIndex();

    // Author information of the save or stamp in use.
    void OverwriteAuthorInfo(Json::Value tree);
    void MergeAuthorInfo(Json::Value &tree);
    void AddAuthorLinks(Json::Value list);
    void ClearAuthorInfo();
    Json::Value GetAuthorInfo() const { return localFiles.GetAuthorInfo(); }

    // Desktop integration: installed only when every registration command succeeded, else why not.
    DesktopInstallResult InstallDesktopIntegration();

    // Online calls (see ClientSession).
    CallStatus CheckServerReply(const char *body, int status, bool json);
    CallStatus Login(ByteString username, ByteString password, User &user);
    CallStatus UploadSave(SaveInfo &save);
    CallStatus Vote(int saveID, int direction);
    CallStatus FavouriteSave(int saveID, bool favourite);
    CallStatus DeleteSave(int saveID);
    CallStatus UnpublishSave(int saveID);
    CallStatus PublishSave(int saveID);
    CallStatus ReportSave(int saveID, String reason);
    std::unique_ptr<std::vector<ByteString>> AddTag(int saveID, ByteString tag);
    std::unique_ptr<std::vector<ByteString>> RemoveTag(int saveID, ByteString tag);
    std::unique_ptr<SaveInfo> GetSave(int saveID, int saveDate);
    unsigned char *GetSaveData(int saveID, int saveDate, int &dataLength);
    std::vector<unsigned char> GetSaveData(int saveID, int saveDate);
    std::vector<std::unique_ptr<SaveInfo>> SearchSaves(int start, int count, String query, ByteString sort,
                                                       ByteString category, int &resultCount);
    std::vector<std::pair<ByteString, int>> GetTags(int start, int count, String query, int &resultCount);
    CallStatus AddComment(int saveID, String comment);
    std::unique_ptr<APIRequest> SaveUserInfoAsync(UserInfo info);
    std::unique_ptr<APIRequest> GetUserInfoAsync(ByteString username);
    std::unique_ptr<APIRequest> GetSaveAsync(int saveID, int saveDate);
    std::unique_ptr<APIRequest> GetCommentsAsync(int saveID, int start, int count);
    std::unique_ptr<WebRequest> GetSaveDataAsync(int saveID, int saveDate);
    void SetLastError(String error);

private:
    // Declared first: the parts hold it from their construction on.
    std::recursive_mutex lock;
    ClientPreferences preferences;
    ClientLocalFiles localFiles;
    ClientSession session;

    String messageOfTheDay;
    std::vector<std::pair<String, ByteString>> serverNotifications;
    HttpRequest *versionCheckRequest = nullptr;
    HttpRequest *alternateVersionCheckRequest = nullptr;
    bool usingAlternateUpdateServer = false;
    bool updateAvailable = false;
    UpdateInfo updateInfo;
    std::vector<ClientListener *> listeners;
};
