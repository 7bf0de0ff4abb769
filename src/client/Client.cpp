/*
 * Joins the preferences, the local files and the online session behind one object, and adds the
 * start-up check and the listeners itself. The three parts are built on one shared lock, which
 * lets a method here hold it across calls to several of them. Initialise starts two start-up
 * requests, Tick polls them until they end, and ApplyStartupReply turns their JSON into a
 * sign-out, notifications, a message and an update offer. Listeners are called directly from the
 * method that changed the state, after the change is stored. Shutdown ends the network work and
 * then writes the preferences.
 */
#include "client/Client.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "client/APIRequest.h"
#include "client/Http.h"
#include "client/RequestBroker.h"
#include "client/UserInfo.h"
#include "client/WebRequest.h"
#include "core/Platform.h"
#include "core/StringBuilder.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"

ClientListener::~ClientListener() = default;
void ClientListener::NotifyUpdateAvailable(Client *)
{
}
void ClientListener::NotifyAuthUserChanged(Client *)
{
}
void ClientListener::NotifyMessageOfTheDay(Client *)
{
}
void ClientListener::NotifyNewNotification(Client *, std::pair<String, ByteString>)
{
}

ByteString IntToByteString(int value)
{
    ByteStringBuilder builder;
    builder << value;
    return builder.Build();
}

// The session reports notifications found in server replies through the callback, so they end in
// the same list as those of the start-up replies. The callback keeps this, so the object must stay
// at its address while the session lives.
Client::Client()
    : preferences(lock), localFiles(lock),
      session(lock, [this](std::pair<String, ByteString> notification) {
          AddServerNotification(std::move(notification));
      })
{
    // Before anything here writes: what a killed run left half-written goes first.
    localFiles.RemoveStaleTemporaries();
    preferences.RemoveStaleTemporaries();
    // Goes straight to the session rather than through SetAuthUser: restoring the stored user is
    // not announced as a change.
    session.SetUser(preferences.Read());
}

Client::~Client()
{
    // Start-up requests that never finished are left running through shutdown; only their records are
    // released here, without waiting for the network.
    for (HttpRequest *request : {versionCheckRequest, alternateVersionCheckRequest})
        if (request)
        {
            HttpForceClose(request);
            HttpAsyncClose(request);
        }
}

// Built on the first call and shared from then on. APIRequest::Process checks its replies against
// this instance, even when the request was made by another Client object.
Client &Client::Instance()
{
    static Client client;
    return client;
}

// Call once before the first Tick. The HTTP layer has to be set up before the two requests start,
// and the user's headers are added right after each start, before Tick polls it.
void Client::Initialise(ByteString proxy)
{
    if (GetPrefBool("version.update", false))
    {
        // The flag is lowered before the update is finished, so the same flag does not lead here
        // twice.
        SetPref("version.update", false);
        Platform::FinishUpdate();
    }
    HttpInit(proxy.empty() ? nullptr : proxy.c_str());
    localFiles.ReadStampIndex();
    User user = GetAuthUser();
    ByteString mainUrl = ByteString("http://") + ServiceAddresses::ApiHost + "/Startup.json";
    versionCheckRequest = HttpAsyncStart(nullptr, mainUrl.c_str(), nullptr, 0, 0);
    // ID 0 means that nobody is signed in, and the request then goes out without authentication.
    if (user.ID)
        HttpAddAuthHeaders(versionCheckRequest, IntToByteString(user.ID).c_str(), nullptr, user.SessionID.c_str());
    ByteString alternateUrl =
        ByteString("http://") + ServiceAddresses::UpdateHost + ServiceAddresses::UpdateFolder + "/Startup.json";
    alternateVersionCheckRequest = HttpAsyncStart(nullptr, alternateUrl.c_str(), nullptr, 0, 0);
    // This host gets the user name alone; the session ID is sent with the main request but not
    // with this one.
    if (user.ID)
        HttpAddAuthHeaders(alternateVersionCheckRequest, user.Username.c_str(), nullptr, nullptr);
    // From here on the main reply is used for the session and notifications, while the message and
    // the update offers are taken from the alternate reply; see ApplyStartupReply.
    usingAlternateUpdateServer = true;
}

// The broker stops first because its requests still close their connections through the HTTP
// layer, which HttpDone then ends. The preferences come last, so changes made while stopping are
// included.
void Client::Shutdown()
{
    RequestBroker::Instance().Shutdown();
    HttpDone();
    WritePrefs();
}

// Restarts the HTTP layer with the new proxy. An empty string is passed on as null, as in
// Initialise.
void Client::SetProxy(ByteString proxy)
{
    HttpDone();
    HttpInit(proxy.empty() ? nullptr : proxy.c_str());
}

User Client::GetAuthUser()
{
    return session.GetUser();
}

// The session holds the new user before the listeners are told, so a listener that calls
// GetAuthUser gets the new one. Nothing is written to disk here; WritePrefs takes the user from
// the session.
void Client::SetAuthUser(User user)
{
    session.SetUser(std::move(user));
    NotifyAuthUserChanged();
}

// Keeps the bare pointer and does not own it, so a listener must be removed before it is
// destroyed. One added twice is called twice.
void Client::AddListener(ClientListener *listener)
{
    listeners.push_back(listener);
}

void Client::RemoveListener(ClientListener *listener)
{
    // Removes the first match and ignores an unknown listener. After two adds, one removal leaves
    // the listener registered once.
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase(found);
}

// Like the other three loops below, this walks the live list: a listener must not add or remove
// listeners from inside its callback, as that would invalidate the iteration.
void Client::NotifyUpdateAvailable()
{
    for (ClientListener *listener : listeners)
        listener->NotifyUpdateAvailable(this);
}

void Client::NotifyAuthUserChanged()
{
    for (ClientListener *listener : listeners)
        listener->NotifyAuthUserChanged(this);
}

void Client::NotifyMessageOfTheDay()
{
    for (ClientListener *listener : listeners)
        listener->NotifyMessageOfTheDay(this);
}

void Client::NotifyNewNotification(std::pair<String, ByteString> notification)
{
    for (ClientListener *listener : listeners)
        listener->NotifyNewNotification(this, notification);
}

void Client::SetMessageOfTheDay(String message)
{
    messageOfTheDay = std::move(message);
    NotifyMessageOfTheDay();
}

String Client::GetMessageOfTheDay()
{
    return messageOfTheDay;
}

// Appends without looking for repeats, so a notification present in both start-up replies is
// listed and announced twice.
void Client::AddServerNotification(std::pair<String, ByteString> notification)
{
    serverNotifications.push_back(notification);
    NotifyNewNotification(notification);
}

std::vector<std::pair<String, ByteString>> Client::GetServerNotifications()
{
    return serverNotifications;
}

// Describes an offer once IsUpdateAvailable returns true; a later reply can replace it with
// another one.
UpdateInfo Client::GetUpdateInfo()
{
    return updateInfo;
}

bool Client::IsUpdateAvailable()
{
    return updateAvailable;
}

String Client::GetLastError()
{
    return session.GetLastError();
}

void Client::ClearThumbnailRequests()
{
}

// Has to be called regularly, as finished broker requests are delivered and the start-up replies
// are read from here. A true result means the request was finished and its pointer is spent;
// without the reset the next Tick would poll it again and the destructor would close it.
void Client::Tick()
{
    RequestBroker::Instance().FlushCompleted();
    if (versionCheckRequest && CheckStartupReply(versionCheckRequest, true))
        versionCheckRequest = nullptr;
    if (alternateVersionCheckRequest && CheckStartupReply(alternateVersionCheckRequest, false))
        alternateVersionCheckRequest = nullptr;
}

namespace
{
// An offer of a stable or beta build; the conversions throw on members of the wrong type.
UpdateInfo ReadBuildOffer(const Json::Value &offer, UpdateType type)
{
    // Members that are missing read as null, which converts to 0 or an empty string. An absent
    // offer therefore comes out as build 0 rather than as an error.
    UpdateInfo info;
    info.Major = offer["Major"].asInt();
    info.Minor = offer["Minor"].asInt();
    info.Build = offer["Build"].asInt();
    info.File = offer["File"].asString();
    info.Changelog = ByteString(offer["Changelog"].asString()).FromUtf8();
    info.Type = type;
    return info;
}
}

// The result tells whether the request is over, not whether it succeeded. A failed status or an
// empty transfer also returns true, so the check is not repeated and the state stays as it was.
bool Client::CheckStartupReply(HttpRequest *request, bool primary)
{
    if (!HttpAsyncPoll(request))
        return false;
    int status = 0, length = 0;
    std::unique_ptr<char, decltype(&std::free)> body(HttpAsyncFinish(request, &status, &length), &std::free);
    if (status != 200 || !body)
        return true;
    ApplyStartupReply(body.get(), size_t(length), primary);
    return true;
}

// Takes the reply in a fixed order: session, notifications, message, then updates. An early return
// or a thrown conversion keeps the steps already done and skips the rest.
void Client::ApplyStartupReply(const char *data, size_t length, bool primary)
{
    // A broken reply or a member of the wrong type ends the processing; what was taken before stays.
    try
    {
        Json::Value root;
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        if (!reader->parse(data, data + length, &root, &errors))
            return;
        // Read through a const reference, because looking up a missing member of a non-const value
        // would insert it.
        const Json::Value &reply = root;

        // A missing Session member reads as false and signs the user out as well. The alternate
        // reply never does this, as it says nothing about the main service's session.
        if (primary && !reply["Session"].asBool())
            SetAuthUser(User(0, ""));

        const Json::Value &notifications = reply["Notifications"];
        for (Json::ArrayIndex i = 0; i < notifications.size(); ++i)
        {
            const Json::Value &notification = notifications[i];
            String text = ByteString(notification["Text"].asString()).FromUtf8();
            ByteString link = notification["Link"].asString();
            AddServerNotification({text, link});
        }

        // Notifications are taken from both replies, but the message and updates from one, so that
        // the two hosts do not overwrite each other's.
        if (primary && usingAlternateUpdateServer)
            return;

        SetMessageOfTheDay(ByteString(reply["MessageOfTheDay"].asString()).FromUtf8());

        const Json::Value &updates = reply["Updates"];
        UpdateInfo stable = ReadBuildOffer(updates["Stable"], UpdateStable);
        // Strictly greater: with a running build of 100, an offer of 100 is ignored and 101 is
        // taken.
        if (stable.Build > SablixBuildNumber)
        {
            updateAvailable = true;
            updateInfo = stable;
        }
        // Beta counts when no offer stands, neither the stable one just read nor one kept from an
        // earlier reply. Otherwise its members are not even converted, so a wrong type in them
        // does no harm.
        if (!updateAvailable)
        {
            UpdateInfo beta = ReadBuildOffer(updates["Beta"], UpdateBeta);
            if (beta.Build > SablixBuildNumber)
            {
                updateAvailable = true;
                updateInfo = beta;
            }
        }
        const Json::Value &snapshot = updates["Snapshot"];
        // All three members are converted before updateInfo is touched, so a wrong type cannot
        // leave a half-filled snapshot offer.
        int snapshotNumber = snapshot["Snapshot"].asInt();
        ByteString file = snapshot["File"].asString();
        String changelog = ByteString(snapshot["Changelog"].asString()).FromUtf8();
        // Tested whether or not a build was accepted above, so a newer snapshot replaces a stable
        // or beta offer. With a running snapshot of 340, an offered 341 wins over any build.
        if (snapshotNumber > SablixSnapshotID)
        {
            updateAvailable = true;
            // Starts from a fresh record, or the version numbers of a replaced build offer would
            // remain beside the snapshot's file.
            updateInfo = UpdateInfo();
            updateInfo.File = file;
            updateInfo.Changelog = changelog;
            updateInfo.Time = snapshotNumber;
            updateInfo.Type = UpdateSnapshot;
        }
        // Announced after the choice is final, so listeners hear of one offer per reply. An offer
        // kept from an earlier reply is announced again.
        if (updateAvailable)
            NotifyUpdateAvailable();
    }
    catch (const std::exception &)
    {
    }
}

// False means the link was refused for its scheme, and problem is then left untouched. True means
// it was handed to the platform, even if opening failed; the platform's text about that goes to
// problem, which may be null.
bool Client::OpenServiceLink(const ByteString &link, ByteString *problem)
{
    // The service's texts must not make the desktop open files or run handlers of other schemes.
    auto startsWith = [&link](const char *scheme) {
        size_t size = std::char_traits<char>::length(scheme);
        if (link.size() <= size)
            return false;
        for (size_t i = 0; i < size; ++i)
            if (std::tolower((unsigned char)link[i]) != scheme[i])
                return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://"))
        return false;
    ByteString failure = Platform::OpenLink(link);
    if (problem)
        *problem = failure;
    return true;
}

// The parts' operations under the names the rest of the program knows.

ByteString Client::GetPrefByteString(ByteString path, ByteString defaultValue)
{
    return preferences.GetByteString(path, defaultValue);
}

String Client::GetPrefString(ByteString path, String defaultValue)
{
    return preferences.GetString(path, defaultValue);
}

double Client::GetPrefNumber(ByteString path, double defaultValue)
{
    return preferences.GetNumber(path, defaultValue);
}

int Client::GetPrefInteger(ByteString path, int defaultValue)
{
    return preferences.GetInteger(path, defaultValue);
}

unsigned int Client::GetPrefUInteger(ByteString path, unsigned int defaultValue)
{
    return preferences.GetUInteger(path, defaultValue);
}

bool Client::GetPrefBool(ByteString path, bool defaultValue)
{
    return preferences.GetBool(path, defaultValue);
}

std::vector<ByteString> Client::GetPrefByteStringArray(ByteString path)
{
    return preferences.GetByteStringArray(path);
}

std::vector<String> Client::GetPrefStringArray(ByteString path)
{
    return preferences.GetStringArray(path);
}

std::vector<double> Client::GetPrefNumberArray(ByteString path)
{
    return preferences.GetNumberArray(path);
}

std::vector<int> Client::GetPrefIntegerArray(ByteString path)
{
    return preferences.GetIntegerArray(path);
}

std::vector<unsigned int> Client::GetPrefUIntegerArray(ByteString path)
{
    return preferences.GetUIntegerArray(path);
}

std::vector<bool> Client::GetPrefBoolArray(ByteString path)
{
    return preferences.GetBoolArray(path);
}

// Changes the preferences in use. The path names nested members separated by dots, as in
// "Renderer.RenderModes".
void Client::SetPref(ByteString path, Json::Value value)
{
    preferences.Set(path, std::move(value));
}

void Client::SetPrefString(ByteString path, String value)
{
    preferences.SetString(path, value);
}

void Client::SetPrefArray(ByteString path, std::vector<Json::Value> value)
{
    preferences.SetArray(path, std::move(value));
}

bool Client::IsFirstRun()
{
    return preferences.IsFirstRun();
}

bool Client::WritePrefs()
{
    // The user is read under the lock the write holds, so that the record written is the one in use.
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Both parts were built on the lock already held here and may take it again on this thread,
    // which is why it has to be a recursive mutex.
    return preferences.Write(session.GetUser());
}

// Reads from the tree the caller passes, not from the stored preferences.
Json::Value Client::GetPrefValue(const Json::Value &tree, ByteString path, Json::Value defaultValue)
{
    return ClientPreferences::GetValue(tree, path, std::move(defaultValue));
}

// The tree comes in by value, so the caller's own copy stays as it was and the changed tree is the
// result.
Json::Value Client::SetPrefValue(Json::Value tree, ByteString path, Json::Value value)
{
    return ClientPreferences::SetValue(std::move(tree), path, std::move(value));
}

// Both name the same constant, so that neither depends on the other's initialisation.
const size_t Client::MaxReadBytes = GameSave::MaxFileBytes;

std::vector<char> Client::ReadFile(ByteString path)
{
    return localFiles.ReadFile(path);
}

std::vector<char> Client::ReadFile(const ByteString &path, size_t maxBytes, ByteString *failure)
{
    return localFiles.ReadFile(path, maxBytes, failure);
}

bool Client::WriteFile(std::vector<char> data, ByteString path, ByteString *failure)
{
    return localFiles.WriteFile(data.data(), data.size(), path, failure);
}

// Same write as the overload above; the cast changes the pointer type and leaves the bytes as they
// are.
bool Client::WriteFile(std::vector<unsigned char> data, ByteString path, ByteString *failure)
{
    return localFiles.WriteFile(reinterpret_cast<const char *>(data.data()), data.size(), path, failure);
}

bool Client::FileExists(ByteString path)
{
    return localFiles.FileExists(path);
}

int Client::MakeDirectory(ByteString path)
{
    return localFiles.MakeDirectory(path);
}

std::vector<ByteString> Client::DirectorySearch(ByteString directory, ByteString search, ByteString extension)
{
    // The single extension becomes a list of one, so both overloads run the same search.
    return localFiles.DirectorySearch(std::move(directory), search, {extension});
}

std::vector<ByteString> Client::DirectorySearch(ByteString directory, ByteString search,
                                                std::vector<ByteString> extensions)
{
    return localFiles.DirectorySearch(std::move(directory), search, extensions);
}

ByteString Client::AddStamp(GameSave *save, ByteString *failure)
{
    // As the preferences' write: the author named is the user in use for the whole of the stamp's making.
    std::lock_guard<std::recursive_mutex> guard(lock);
    // The save is dereferenced here, so the pointer must not be null.
    return localFiles.AddStamp(*save, session.GetUser().Username, failure);
}

SaveFile *Client::GetStamp(ByteString stampID)
{
    return localFiles.GetStamp(stampID);
}

void Client::DeleteStamp(ByteString stampID)
{
    localFiles.DeleteStamp(stampID);
}

bool Client::RemoveStamp(ByteString stampID)
{
    return localFiles.RemoveStamp(stampID);
}

void Client::MoveStampToFront(ByteString stampID)
{
    localFiles.MoveStampToFront(stampID);
}

void Client::RescanStamps()
{
    localFiles.RescanStamps();
}

std::vector<ByteString> Client::GetStamps(int start, int count)
{
    return localFiles.GetStamps(start, count);
}

int Client::GetStampsCount()
{
    return localFiles.GetStampsCount();
}

int Client::WriteStampIndex()
{
    return localFiles.WriteStampIndex();
}

void Client::OverwriteAuthorInfo(Json::Value tree)
{
    localFiles.OverwriteAuthorInfo(std::move(tree));
}

void Client::MergeAuthorInfo(Json::Value &tree)
{
    localFiles.MergeAuthorInfo(tree);
}

void Client::AddAuthorLinks(Json::Value list)
{
    localFiles.AddAuthorLinks(std::move(list));
}

void Client::ClearAuthorInfo()
{
    localFiles.ClearAuthorInfo();
}

// APIRequest::Process calls this for every finished exchange before looking at the status, so the
// body may be null and the status may be a failure. A reply can also add notifications, through
// the callback given to the session in the constructor.
CallStatus Client::CheckServerReply(const char *body, int status, bool json)
{
    return session.CheckServerReply(body, status, json);
}

// Does not call SetAuthUser itself. Listeners hear of the new user when the caller passes the
// filled record there.
CallStatus Client::Login(ByteString username, ByteString password, User &user)
{
    return session.Login(std::move(username), std::move(password), user);
}

CallStatus Client::UploadSave(SaveInfo &save)
{
    return session.UploadSave(save);
}

CallStatus Client::Vote(int saveID, int direction)
{
    return session.Vote(saveID, direction);
}

CallStatus Client::FavouriteSave(int saveID, bool favourite)
{
    return session.FavouriteSave(saveID, favourite);
}

CallStatus Client::DeleteSave(int saveID)
{
    return session.DeleteSave(saveID);
}

CallStatus Client::UnpublishSave(int saveID)
{
    return session.UnpublishSave(saveID);
}

CallStatus Client::PublishSave(int saveID)
{
    return session.PublishSave(saveID);
}

CallStatus Client::ReportSave(int saveID, String reason)
{
    return session.ReportSave(saveID, std::move(reason));
}

std::unique_ptr<std::vector<ByteString>> Client::AddTag(int saveID, ByteString tag)
{
    return session.AddTag(saveID, std::move(tag));
}

std::unique_ptr<std::vector<ByteString>> Client::RemoveTag(int saveID, ByteString tag)
{
    return session.RemoveTag(saveID, std::move(tag));
}

std::unique_ptr<SaveInfo> Client::GetSave(int saveID, int saveDate)
{
    return session.GetSave(saveID, saveDate);
}

unsigned char *Client::GetSaveData(int saveID, int saveDate, int &dataLength)
{
    return session.GetSaveData(saveID, saveDate, dataLength);
}

std::vector<unsigned char> Client::GetSaveData(int saveID, int saveDate)
{
    return session.GetSaveData(saveID, saveDate);
}

std::vector<std::unique_ptr<SaveInfo>> Client::SearchSaves(int start, int count, String query, ByteString sort,
                                                           ByteString category, int &resultCount)
{
    return session.SearchSaves(start, count, std::move(query), std::move(sort), std::move(category), resultCount);
}

std::vector<std::pair<ByteString, int>> Client::GetTags(int start, int count, String query, int &resultCount)
{
    return session.GetTags(start, count, std::move(query), resultCount);
}

CallStatus Client::AddComment(int saveID, String comment)
{
    return session.AddComment(saveID, std::move(comment));
}

// This and the APIRequest calls below return a request that has not contacted the service yet: the
// exchange starts with its first Process call. The caller owns it until it is passed on.
std::unique_ptr<APIRequest> Client::SaveUserInfoAsync(UserInfo info)
{
    return session.SaveUserInfoAsync(std::move(info));
}

std::unique_ptr<APIRequest> Client::GetUserInfoAsync(ByteString username)
{
    return session.GetUserInfoAsync(std::move(username));
}

std::unique_ptr<APIRequest> Client::GetSaveAsync(int saveID, int saveDate)
{
    return session.GetSaveAsync(saveID, saveDate);
}

std::unique_ptr<APIRequest> Client::GetCommentsAsync(int saveID, int start, int count)
{
    return session.GetCommentsAsync(saveID, start, count);
}

std::unique_ptr<WebRequest> Client::GetSaveDataAsync(int saveID, int saveDate)
{
    return session.GetSaveDataAsync(saveID, saveDate);
}

// Replaces the text that GetLastError returns, so callers can report their own failures in the
// same place as the session's.
void Client::SetLastError(String error)
{
    session.SetLastError(std::move(error));
}
