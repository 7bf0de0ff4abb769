// The session's state, the judge of every online reply and the login call.
#include <cstring>
#include <exception>

#include "client/ClientSession.h"
#include "client/ClientOnline.h"
#include "client/Http.h"
#include "client/MD5.h"

namespace
{
String HttpErrorText(int status)
{
    return String::FromParts("HTTP Error ", status, ": ", ByteString(HttpStatusText(status)).FromUtf8(true));
}

// The number after a non-JSON "Error: " reply; 0 when none can be read.
int LeadingNumber(const char *text)
{
    bool negative = *text == '-';
    if (negative || *text == '+')
        ++text;
    long long value = 0;
    // The bound is tested before each digit, so at most nine significant digits are taken:
    // 99999999 still accepts one more and becomes 999999999, which fits an int. Reading stops at
    // the first other character, so "404 gone" gives 404.
    for (; *text >= '0' && *text <= '9' && value < 100000000; ++text)
        value = value * 10 + (*text - '0');
    return int(negative ? -value : value);
}
}

// The mutex is borrowed, not owned, so it must outlive the session.
ClientSession::ClientSession(std::recursive_mutex &lock_, NotificationSink notificationSink_)
    : lock(lock_), notificationSink(std::move(notificationSink_))
{
}

User ClientSession::GetUser()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Returned as a copy made under the lock, so the caller's user stays whole while another
    // thread replaces the stored one.
    return authUser;
}

void ClientSession::SetUser(User user)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    authUser = std::move(user);
}

String ClientSession::GetLastError()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    return lastError;
}

void ClientSession::SetLastError(String error)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    lastError = std::move(error);
}

// Clears the last error first, so CallOk leaves it empty and CallFailed leaves a reason in it. The
// body is read only for status 200.
CallStatus ClientSession::CheckServerReply(const char *body, int status, bool json)
{
    SetLastError(String());
    // Past the status checks a body is certain to be there, which the strncmp calls below rely on.
    if (status == 200 && !body)
        status = HttpMalformedResponse;
    if (status == 302)
        return CallOk;
    if (status != 200)
    {
        SetLastError(HttpErrorText(status));
        return CallFailed;
    }
    if (!json)
    {
        if (std::strncmp(body, "OK", 2) == 0)
            return CallOk;
        SetLastError(online::ShownReason(ByteString(body).FromUtf8(true)));
        return CallFailed;
    }
    try
    {
        const Json::Value root = online::ParseJson(body);
        // An empty object or array passes, and so does a reply without "Status"; a null "Status"
        // reads as 0 and fails.
        if (root.size() == 0)
            return CallOk;
        const Json::Value &statusMember = root["Status"];
        int replyStatus = root.isMember("Status") ? statusMember.asInt() : 1;
        if (replyStatus == 1)
            return CallOk;
        SetLastError(root.isMember("Error") ? online::ShownReason(online::LenientText(root["Error"]))
                                            : String("Unspecified Error"));
        return CallFailed;
    }
    catch (const std::exception &error)
    {
        // Plain text fails the parse and lands here: "Error: 403" is reported as HTTP error 403,
        // the number being read just past the seven-byte prefix.
        if (std::strncmp(body, "Error: ", 7) == 0)
            SetLastError(HttpErrorText(LeadingNumber(body + 7)));
        else
            SetLastError("Could not read response: " + ByteString(error.what()).FromUtf8(true));
        return CallFailed;
    }
}

// Fills the caller's user but does not store it in the session; that takes a call to SetUser.
// Login itself does not hold the lock across the network call.
CallStatus ClientSession::Login(ByteString username, ByteString password, User &user)
{
    SetLastError(String());
    user.ID = 0;
    user.Username = "";
    user.SessionID = "";
    user.SessionKey = "";
    if (!online::SafeBytes(username, false))
    {
        SetLastError(online::RefusedText);
        return CallFailed;
    }

    // The request carries the hex MD5 of the name, a hyphen and the password's own hex MD5. Each
    // buffer holds 32 digits and the terminating zero.
    char passwordHash[33];
    Md5Hex(passwordHash, password.data(), uint32_t(password.size()));
    ByteString salted = username + "-" + passwordHash;
    char totalHash[33];
    Md5Hex(totalHash, salted.data(), uint32_t(salted.size()));

    online::Reply reply = online::Post(online::ApiUrl("/Login.json"),
                                       {{"Username", username}, {"Hash", ByteString(totalHash, 32)}}, nullptr);
    if (CheckServerReply(reply.Body(), reply.status, true) != CallOk)
        return CallFailed;
    try
    {
        // CheckServerReply keeps no tree, so the body is parsed again. It also passes a 302
        // without looking at the body, and one that is not JSON ends in the catch below.
        const Json::Value root = online::ParseJson(reply.Body());
        int userID = root["UserID"].asInt();
        ByteString sessionID = online::Bytes(root["SessionID"]);
        ByteString sessionKey = online::Bytes(root["SessionKey"]);
        ByteString elevation = online::Bytes(root["Elevation"]);
        const Json::Value &notifications = root["Notifications"];
        for (Json::ArrayIndex i = 0; i < notifications.size(); ++i)
        {
            const Json::Value &notification = notifications[i];
            std::pair<String, ByteString> received{online::LenientText(notification["Text"]),
                                                   online::Bytes(notification["Link"])};
            if (notificationSink)
                notificationSink(std::move(received));
        }
        // Reached only once the conversions above have succeeded, so a malformed reply leaves the
        // ID at 0.
        user.Username = username;
        user.ID = userID;
        user.SessionID = sessionID;
        user.SessionKey = sessionKey;
        user.Elevation = elevation == "Admin" ? ElevationAdmin
                         : elevation == "Mod" ? ElevationModerator
                                              : ElevationNone;
        return CallOk;
    }
    catch (const std::exception &error)
    {
        SetLastError("Could not read response: " + ByteString(error.what()).FromUtf8(true));
        return CallFailed;
    }
}
