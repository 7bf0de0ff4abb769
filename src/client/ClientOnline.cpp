/*
 * Builds service URLs, vets what is to be sent, sends it and turns replies into values. A
 * synchronous call usually runs from ApiUrl through Get or Post to
 * ClientSession::CheckServerReply, and then to ParseJson and the conversions. Get and Post check
 * nothing themselves, so callers run SafeBytes or RequireLogin first, whereas StartServiceRequest
 * does its own checks and takes the user from the Client. Parsing and conversions report trouble
 * by throwing, so their callers need a handler for std::exception. No state is kept here between
 * calls; the user and the last error live in the session.
 */
#include "client/ClientOnline.h"

#include <cstring>
#include <stdexcept>

#include "client/Http.h"
#include "core/Log.h"
#include "save/SaveInfo.h"

namespace online
{
const char *const RefusedText = "Invalid character in request";
const char *const NoReasonText = "no reason given";

String ShownReason(const String &reason)
{
    // Only blankness is tested: a reason with any other character comes back untrimmed, so " x"
    // keeps its space.
    for (char32_t c : reason)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return reason;
    return String(NoReasonText);
}

ByteString ApiUrl(const ByteString &pathAndQuery)
{
    return ByteString("http://") + ServiceAddresses::ApiHost + pathAndQuery;
}

ByteString StaticUrl(const ByteString &path)
{
    return ByteString("http://") + ServiceAddresses::StaticHost + path;
}

bool SafeBytes(const ByteString &bytes, bool freeText)
{
    for (char c : bytes)
    {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be -61 and count as a control byte
        // below; unsigned it is 195 and passes.
        auto byte = (unsigned char)c;
        if (freeText && (byte == '\t' || byte == '\n' || byte == '\r'))
            continue;
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

bool SafeQueryValue(const ByteString &value)
{
    if (!SafeBytes(value, false))
        return false;
    return value.find_first_of(" &#%") == ByteString::npos;
}

namespace
{
bool LoggedIn(const User *user)
{
    return user && user->ID != 0;
}
}

Reply Get(const ByteString &url, const User *user)
{
    Reply reply;
    // The reply takes over the returned buffer and releases it with free.
    if (LoggedIn(user))
        reply.body.reset(HttpAuthGet(url.c_str(), IntToByteString(user->ID).c_str(), nullptr,
                                     user->SessionID.c_str(), &reply.status, &reply.length));
    else
        reply.body.reset(HttpSimpleGet(url.c_str(), &reply.status, &reply.length));
    return reply;
}

Reply Post(const ByteString &url, const Parts &parts, const User *user)
{
    // These arrays borrow their pointers from parts, which must stay unchanged until the post
    // returns. Lengths travel beside the data, so a part may hold zero bytes.
    std::vector<const char *> names;
    std::vector<const char *> data;
    std::vector<int> lengths;
    for (const auto &part : parts)
    {
        names.push_back(part.first.c_str());
        data.push_back(part.second.data());
        lengths.push_back(int(part.second.size()));
    }
    // The null name marks the end of the list, as no count is passed.
    names.push_back(nullptr);
    Reply reply;
    ByteString id = LoggedIn(user) ? IntToByteString(user->ID) : ByteString();
    reply.body.reset(HttpMultipartPost(url.c_str(), names.data(), data.data(), lengths.data(),
                                       LoggedIn(user) ? id.c_str() : nullptr, nullptr,
                                       LoggedIn(user) ? user->SessionID.c_str() : nullptr, &reply.status,
                                       &reply.length));
    return reply;
}

Json::Value ParseJson(const char *body)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    // A null body is parsed as an empty document, which is a syntax error and so throws.
    size_t length = body ? std::strlen(body) : 0;
    if (!reader->parse(body, body + length, &root, &errors))
    {
        Log(LogStream::Error, "Error from reader: " + errors);
        throw std::runtime_error(errors);
    }
    return root;
}

String LenientText(const Json::Value &value)
{
    return ByteString(value.asString()).FromUtf8(true);
}

ByteString Bytes(const Json::Value &value)
{
    return ByteString(value.asString());
}

bool RequireLogin(ClientSession &session, User &user)
{
    user = session.GetUser();
    if (user.ID == 0)
    {
        session.SetLastError("Not authenticated");
        return false;
    }
    // The key is held to the stricter rule because it goes into a query unescaped, while the id
    // travels as a header. On this refusal user has already been overwritten, so callers must go
    // by the result.
    if (!SafeQueryValue(user.SessionKey) || !SafeBytes(user.SessionID, false))
    {
        session.SetLastError(RefusedText);
        return false;
    }
    return true;
}

std::unique_ptr<SaveInfo> ReadSaveRecord(const Json::Value &root)
{
    // Absent members read as 0, false or empty text, while one of an unfit type throws before any
    // SaveInfo is made.
    int id = root["ID"].asInt();
    int scoreUp = root["ScoreUp"].asInt();
    int scoreDown = root["ScoreDown"].asInt();
    int scoreMine = root["ScoreMine"].asInt();
    ByteString username = Bytes(root["Username"]);
    String name = LenientText(root["Name"]);
    String description = LenientText(root["Description"]);
    int dateCreated = root["DateCreated"].asInt();
    int date = root["Date"].asInt();
    bool published = root["Published"].asBool();
    bool favourite = root["Favourite"].asBool();
    int comments = root["Comments"].asInt();
    int views = root["Views"].asInt();
    int version = root["Version"].asInt();
    std::vector<ByteString> tags;
    const Json::Value &tagList = root["Tags"];
    for (Json::ArrayIndex i = 0; i < tagList.size(); ++i)
        tags.push_back(Bytes(tagList[i]));
    auto save = std::make_unique<SaveInfo>(id, dateCreated, date, scoreUp, scoreDown, scoreMine, username, name,
                                           description, published, tags);
    save->comments = comments;
    save->favourite = favourite;
    save->views = views;
    save->SetVersion(version);
    return save;
}

bool ParseWholeInt(const ByteString &text, int &value)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Refuses empty text and a lone sign; value is left untouched on this and the other failures.
    if (i == text.size())
        return false;
    long long number = 0;
    for (; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        number = number * 10 + (text[i] - '0');
        // One above the largest int gets through here so that "-2147483648" can be read; the test
        // after the sign is applied refuses "2147483648". Stopping at once also keeps a long run
        // of digits from overflowing number.
        if (number > 2147483648LL)
            return false;
    }
    number = negative ? -number : number;
    if (number > 2147483647LL)
        return false;
    value = int(number);
    return true;
}

HttpRequest *StartServiceRequest(const ByteString &url, bool post, const std::map<ByteString, ByteString> &postData)
{
    User user = Client::Instance().GetAuthUser();
    bool loggedIn = user.ID != 0;
    if (!SafeBytes(url, false) || (loggedIn && !SafeBytes(user.SessionID, false)))
        return nullptr;
    ByteString id = IntToByteString(user.ID);
    if (!post)
    {
        HttpRequest *request = HttpAsyncStart(nullptr, url.c_str(), nullptr, 0, 0);
        if (loggedIn)
            HttpAddAuthHeaders(request, id.c_str(), nullptr, user.SessionID.c_str());
        return request;
    }
    std::vector<const char *> names;
    std::vector<const char *> values;
    std::vector<int> lengths;
    for (const auto &field : postData)
    {
        // Names may hold no control byte at all, while values may have tabs and line breaks. One
        // bad field refuses the whole post before anything starts.
        if (!SafeBytes(field.first, false) || !SafeBytes(field.second, true))
            return nullptr;
        names.push_back(field.first.c_str());
        values.push_back(field.second.data());
        lengths.push_back(int(field.second.size()));
    }
    names.push_back(nullptr);
    return HttpMultipartPostAsync(url.c_str(), names.data(), values.data(), lengths.data(),
                                  loggedIn ? id.c_str() : nullptr, nullptr,
                                  loggedIn ? user.SessionID.c_str() : nullptr);
}

void JudgeDownload(ClientSession &session, const char *body, int status)
{
    // A download need not begin with the "OK" that CheckServerReply wants of plain text, so it is
    // accepted here. A 200 without a body does go there and is reported as malformed.
    if (status == 200 && body)
        session.SetLastError(String());
    else
        session.CheckServerReply(body, status, false);
}
}
