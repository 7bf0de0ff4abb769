#include "Client.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "Http.h"
#include "core/Platform.h"
#include "RequestBroker.h"
#include "core/StringBuilder.h"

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

Client::Client()
{
    ReadPrefs();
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

Client &Client::Instance()
{
    static Client client;
    return client;
}

void Client::Initialise(ByteString proxy)
{
    if (GetPrefBool("version.update", false))
    {
        SetPref("version.update", false);
        Platform::FinishUpdate();
    }
    HttpInit(proxy.empty() ? nullptr : proxy.c_str());
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        ReadStampIndex();
    }
    User user = GetAuthUser();
    ByteString mainUrl = ByteString("http://") + ServiceAddresses::ApiHost + "/Startup.json";
    versionCheckRequest = HttpAsyncStart(nullptr, mainUrl.c_str(), nullptr, 0, 0);
    if (user.ID)
        HttpAddAuthHeaders(versionCheckRequest, IntToByteString(user.ID).c_str(), nullptr, user.SessionID.c_str());
    ByteString alternateUrl =
        ByteString("http://") + ServiceAddresses::UpdateHost + ServiceAddresses::UpdateFolder + "/Startup.json";
    alternateVersionCheckRequest = HttpAsyncStart(nullptr, alternateUrl.c_str(), nullptr, 0, 0);
    if (user.ID)
        HttpAddAuthHeaders(alternateVersionCheckRequest, user.Username.c_str(), nullptr, nullptr);
    usingAlternateUpdateServer = true;
}

void Client::Shutdown()
{
    RequestBroker::Instance().Shutdown();
    HttpDone();
    WritePrefs();
}

void Client::SetProxy(ByteString proxy)
{
    HttpDone();
    HttpInit(proxy.empty() ? nullptr : proxy.c_str());
}

User Client::GetAuthUser()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    return authUser;
}

void Client::SetAuthUser(User user)
{
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        authUser = std::move(user);
    }
    NotifyAuthUserChanged();
}

void Client::AddListener(ClientListener *listener)
{
    listeners.push_back(listener);
}

void Client::RemoveListener(ClientListener *listener)
{
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase(found);
}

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

void Client::AddServerNotification(std::pair<String, ByteString> notification)
{
    serverNotifications.push_back(notification);
    NotifyNewNotification(notification);
}

std::vector<std::pair<String, ByteString>> Client::GetServerNotifications()
{
    return serverNotifications;
}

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
    std::lock_guard<std::recursive_mutex> guard(lock);
    return lastError;
}

void Client::ClearThumbnailRequests()
{
}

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
        const Json::Value &reply = root;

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

        if (primary && usingAlternateUpdateServer)
            return;

        SetMessageOfTheDay(ByteString(reply["MessageOfTheDay"].asString()).FromUtf8());

        const Json::Value &updates = reply["Updates"];
        UpdateInfo stable = ReadBuildOffer(updates["Stable"], UpdateStable);
        if (stable.Build > SablixBuildNumber)
        {
            updateAvailable = true;
            updateInfo = stable;
        }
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
        int snapshotNumber = snapshot["Snapshot"].asInt();
        ByteString file = snapshot["File"].asString();
        String changelog = ByteString(snapshot["Changelog"].asString()).FromUtf8();
        if (snapshotNumber > SablixSnapshotID)
        {
            updateAvailable = true;
            updateInfo = UpdateInfo();
            updateInfo.File = file;
            updateInfo.Changelog = changelog;
            updateInfo.Time = snapshotNumber;
            updateInfo.Type = UpdateSnapshot;
        }
        if (updateAvailable)
            NotifyUpdateAvailable();
    }
    catch (const std::exception &)
    {
    }
}

bool Client::OpenServiceLink(const ByteString &link)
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
    Platform::OpenLink(link);
    return true;
}
