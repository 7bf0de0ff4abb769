// The reading calls of the online service (a save's record and data, searches, the tag list), comments,
// the profile, and the asynchronous requests that the request broker runs for them.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include "client/APIRequest.h"
#include "client/ClientSession.h"
#include "client/ClientOnline.h"
#include "client/Http.h"
#include "client/SaveComment.h"
#include "save/SaveInfo.h"
#include "client/UserInfo.h"
#include "client/WebRequest.h"
#include "core/Format.h"
#include "core/StringBuilder.h"

namespace
{
// Turns an exception raised while a reply was being parsed or its fields read into the last-error
// text. The callers catch around both steps, so malformed JSON and a field that does not convert
// to the wanted type are reported the same way.
String ReadFailure(const std::exception &error)
{
    return "Could not read response: " + ByteString(error.what()).FromUtf8(true);
}

// Describes a failure by its status alone, for the paths that give up before looking at the body,
// so nothing the service wrote there reaches the user.
String BareStatusText(int status)
{
    return ByteString(HttpStatusText(status)).FromUtf8(true);
}

// Shared by GetSave and GetSaveAsync so that both ask for the same record. A saveDate of 0 means
// no particular date and drops the parameter: ID 12 gives "?ID=12" after the path, while ID 12
// with date 500 gives "?ID=12&Date=500".
ByteString SaveQuery(const char *path, int saveID, int saveDate)
{
    ByteStringBuilder builder;
    builder << path << "?ID=" << saveID;
    if (saveDate)
        builder << "&Date=" << saveDate;
    return builder.Build();
}

// Names the data file on the static host, where the date is part of the file name instead of a
// query parameter: ID 12 gives "/12.kvs", and with date 500 "/12_500.kvs". As in SaveQuery, 0
// stands for no date.
ByteString SaveDataPath(int saveID, int saveDate)
{
    ByteStringBuilder builder;
    builder << "/" << saveID;
    if (saveDate)
        builder << "_" << saveDate;
    builder << ".kvs";
    return builder.Build();
}

// The entries of a list reply that are read: no more than were asked for, whatever the service sends.
Json::ArrayIndex Kept(const Json::Value &list, int asked)
{
    // The clamp to 0 has to come before the conversion, because ArrayIndex is unsigned: -1 would
    // turn into a huge number and the whole list would be kept. With 30 entries and 20 asked for,
    // 20 are kept. A missing list is a null value of size 0, so the loops over it do not run.
    return std::min(list.size(), Json::ArrayIndex(std::max(asked, 0)));
}

// The service's refusal ({"Status": 0, "Error": ...}) parses as a document too; it is no record.
bool Refused(const Json::Value &root)
{
    // A document without "Status" is not refused, since ordinary records need not carry one.
    // isObject has to be tested first because isMember throws on an array. asInt can throw as
    // well, so callers keep this inside their try block.
    return root.isObject() && root.isMember("Status") && root["Status"].asInt() != 1;
}
}

std::unique_ptr<SaveInfo> ClientSession::GetSave(int saveID, int saveDate)
{
    SetLastError(String());
    User user = GetUser();
    online::Reply reply = online::Get(online::ApiUrl(SaveQuery("/Browse/View.json", saveID, saveDate)), &user);
    // A failed transfer is settled here from the status alone; only a reply that passed goes on to
    // CheckServerReply, which looks into the body.
    if (!reply.Ok())
    {
        SetLastError(BareStatusText(reply.status));
        return nullptr;
    }
    // A refusal ({"Status": 0, "Error": ...}) is valid JSON too; it must not pass for a save with ID 0.
    if (CheckServerReply(reply.Body(), reply.status, true) != CallOk)
        return nullptr;
    // Both the parser and the record reader may throw; either way the caller gets null together
    // with a last-error text.
    try
    {
        return online::ReadSaveRecord(online::ParseJson(reply.Body()));
    }
    catch (const std::exception &error)
    {
        SetLastError(ReadFailure(error));
        return nullptr;
    }
}

// The caller owns the returned buffer and must release it with free, not delete, as the vector
// overload below does. On failure the result is null and dataLength is 0.
unsigned char *ClientSession::GetSaveData(int saveID, int saveDate, int &dataLength)
{
    SetLastError(String());
    dataLength = 0;
    online::Reply reply = online::Get(online::StaticUrl(SaveDataPath(saveID, saveDate)), nullptr);
    // Runs before the Ok test so that failed downloads are judged too, not just the ones whose
    // data is handed out.
    online::JudgeDownload(*this, reply.Body(), reply.status);
    if (!reply.Ok())
        return nullptr;
    dataLength = reply.length;
    // release gives up the reply's ownership; without it the buffer would be freed when reply goes
    // out of scope and the caller would hold a dangling pointer.
    return reinterpret_cast<unsigned char *>(reply.body.release());
}

std::vector<unsigned char> ClientSession::GetSaveData(int saveID, int saveDate)
{
    int length = 0;
    // length is filled in by reference during this call, so it is valid once data is set. The
    // holder frees the buffer on each way out, even if allocating the vector throws. An empty
    // result can mean a failed download or a file of no bytes.
    std::unique_ptr<unsigned char, decltype(&std::free)> data(GetSaveData(saveID, saveDate, length), &std::free);
    if (!data)
        return {};
    return std::vector<unsigned char>(data.get(), data.get() + length);
}

// A failed transfer gives an empty list and a resultCount of 0. A reply that breaks off at a bad
// entry gives the saves read before it, with the last error set.
std::vector<std::unique_ptr<SaveInfo>> ClientSession::SearchSaves(int start, int count, String query, ByteString sort,
                                                           ByteString category, int &resultCount)
{
    SetLastError(String());
    resultCount = 0;
    std::vector<std::unique_ptr<SaveInfo>> saves;
    ByteStringBuilder url;
    url << "/Browse.json?Start=" << start << "&Count=" << count;
    // Sorting has no parameter of its own: it travels as a term within the search text. Before
    // encoding, query "lava" with sort "date" becomes "lava sort:date", and an empty query becomes
    // just "sort:date" without the leading space. Other sort values add no term.
    if (!query.empty() || !sort.empty())
    {
        url << "&Search_Query=";
        if (!query.empty())
            url << PercentEncode(query.ToUtf8());
        if (sort == "date")
        {
            if (!query.empty())
                url << PercentEncode(" ");
            url << PercentEncode("sort:") << PercentEncode(sort);
        }
    }
    if (!category.empty())
        url << "&Category=" << PercentEncode(category);
    User user = GetUser();
    online::Reply reply = online::Get(online::ApiUrl(url.Build()), &user);
    // The returned status is not used: only the transfer status decides whether the body is
    // parsed. A refusal that arrives with a good status has no "Saves" and so yields an empty
    // list.
    CheckServerReply(reply.Body(), reply.status, true);
    if (!reply.Ok())
        return saves;
    try
    {
        // Being const matters: looking up a missing member then gives a null value, which reads as
        // 0 or an empty list, instead of inserting the member.
        const Json::Value root = online::ParseJson(reply.Body());
        // The service's own figure for the search, not the number of entries returned, so it can
        // differ from the size of the result.
        resultCount = root["Count"].asInt();
        const Json::Value &list = root["Saves"];
        for (Json::ArrayIndex i = 0; i < Kept(list, count); ++i)
        {
            const Json::Value &entry = list[i];
            // The fields are read into locals before the save is built, so an entry with a bad
            // field throws without leaving a partly filled save in the list.
            int id = entry["ID"].asInt();
            int created = entry["Created"].asInt();
            int updated = entry["Updated"].asInt();
            int scoreUp = entry["ScoreUp"].asInt();
            int scoreDown = entry["ScoreDown"].asInt();
            ByteString username = online::Bytes(entry["Username"]);
            String name = online::LenientText(entry["Name"]);
            int version = entry["Version"].asInt();
            bool published = entry["Published"].asBool();
            auto save = std::make_unique<SaveInfo>(id, created, updated, scoreUp, scoreDown, username, name);
            save->SetVersion(version);
            save->SetPublished(published);
            saves.push_back(std::move(save));
        }
    }
    catch (const std::exception &error)
    {
        SetLastError(ReadFailure(error));
    }
    return saves;
}

// Asks without a user, so the answer does not depend on who is logged in. As in SearchSaves, tags
// read before a bad entry are kept, and resultCount is the service's total, not the size of the
// list.
std::vector<std::pair<ByteString, int>> ClientSession::GetTags(int start, int count, String query, int &resultCount)
{
    SetLastError(String());
    resultCount = 0;
    std::vector<std::pair<ByteString, int>> tags;
    ByteStringBuilder url;
    url << "/Browse/Tags.json?Start=" << start << "&Count=" << count;
    if (!query.empty())
        url << "&Search_Query=" << PercentEncode(query.ToUtf8());
    online::Reply reply = online::Get(online::ApiUrl(url.Build()), nullptr);
    if (!reply.Ok())
    {
        SetLastError(BareStatusText(reply.status));
        return tags;
    }
    try
    {
        const Json::Value root = online::ParseJson(reply.Body());
        resultCount = root["TagTotal"].asInt();
        const Json::Value &list = root["Tags"];
        for (Json::ArrayIndex i = 0; i < Kept(list, count); ++i)
        {
            int tagCount = list[i]["Count"].asInt();
            tags.emplace_back(online::Bytes(list[i]["Tag"]), tagCount);
        }
    }
    catch (const std::exception &error)
    {
        SetLastError(ReadFailure(error));
    }
    return tags;
}

CallStatus ClientSession::AddComment(int saveID, String comment)
{
    SetLastError(String());
    User user;
    // Fills user for the request below; when nobody is logged in, the call ends before anything is
    // sent.
    if (!online::RequireLogin(*this, user))
        return CallFailed;
    // The check works on the UTF-8 bytes because those are what gets posted. A refused text sets
    // the last error and never reaches the network.
    ByteString text = comment.ToUtf8();
    if (!online::SafeBytes(text, true))
    {
        SetLastError(online::RefusedText);
        return CallFailed;
    }
    ByteStringBuilder url;
    url << "/Browse/Comments.json?ID=" << saveID;
    online::Reply reply = online::Post(online::ApiUrl(url.Build()), {{"Comment", text}}, &user);
    return CheckServerReply(reply.Body(), reply.status, true);
}

// Only builds the request; the outcome comes later from the parser as a pointer that is either
// null or not.
std::unique_ptr<APIRequest> ClientSession::SaveUserInfoAsync(UserInfo info)
{
    class StatusParser : public APIResultParser
    {
        void *ProcessResponse(unsigned char *data, int) override
        {
            try
            {
                const Json::Value root = online::ParseJson(reinterpret_cast<const char *>(data));
                // Not an object: only whether it is null counts.
                if (root["Status"].asInt() == 1)
                    return reinterpret_cast<void *>(uintptr_t(1));
            }
            catch (const std::exception &)
            {
            }
            return nullptr;
        }
    };
    // Of the whole UserInfo, just these two fields are sent; changes to the others are not saved
    // by this call.
    std::map<ByteString, ByteString> fields{{"Location", info.Location.ToUtf8()},
                                            {"Biography", info.Biography.ToUtf8()}};
    return std::make_unique<APIRequest>(online::ApiUrl("/Profile.json"), std::move(fields), new StatusParser());
}

std::unique_ptr<APIRequest> ClientSession::GetUserInfoAsync(ByteString username)
{
    class UserInfoParser : public APIResultParser
    {
        void *ProcessResponse(unsigned char *data, int) override
        {
            try
            {
                const Json::Value root = online::ParseJson(reinterpret_cast<const char *>(data));
                // Without this test a refusal would pass for a user, because missing members read
                // as 0 and empty text and would give a UserInfo with ID 0.
                if (Refused(root))
                    return nullptr;
                const Json::Value &user = root["User"];
                int userID = user["ID"].asInt();
                int age = user["Age"].asInt();
                ByteString name = online::Bytes(user["Username"]);
                String biography = online::LenientText(user["Biography"]);
                String location = online::LenientText(user["Location"]);
                ByteString website = online::Bytes(user["Website"]);
                const Json::Value &saves = user["Saves"];
                int saveCount = saves["Count"].asInt();
                float averageScore = float(saves["AverageScore"].asInt());
                int highestScore = saves["HighestScore"].asInt();
                const Json::Value &forum = user["Forum"];
                int topics = forum["Topics"].asInt();
                int replies = forum["Replies"].asInt();
                int reputation = forum["Reputation"].asInt();
                return new UserInfo(userID, age, name, biography, location, website, saveCount, averageScore,
                                    highestScore, topics, replies, reputation);
            }
            catch (const std::exception &)
            {
                return nullptr;
            }
        }
        // The result travels as a void pointer, so it has to be cast back to the type
        // ProcessResponse created for the right destructor to run. Null is harmless to delete.
        void Cleanup(void *objectPtr) override { delete static_cast<UserInfo *>(objectPtr); }
    };
    return std::make_unique<APIRequest>(online::ApiUrl("/User.json?Name=" + PercentEncode(username)), new UserInfoParser());
}

std::unique_ptr<APIRequest> ClientSession::GetSaveAsync(int saveID, int saveDate)
{
    class SaveInfoParser : public APIResultParser
    {
        void *ProcessResponse(unsigned char *data, int) override
        {
            try
            {
                const Json::Value root = online::ParseJson(reinterpret_cast<const char *>(data));
                // Ownership leaves the unique_ptr here, and Cleanup below is the matching way to
                // destroy the object.
                return Refused(root) ? nullptr : online::ReadSaveRecord(root).release();
            }
            catch (const std::exception &)
            {
                return nullptr;
            }
        }
        void Cleanup(void *objectPtr) override { delete static_cast<SaveInfo *>(objectPtr); }
    };
    return std::make_unique<APIRequest>(online::ApiUrl(SaveQuery("/Browse/View.json", saveID, saveDate)), new SaveInfoParser());
}

std::unique_ptr<APIRequest> ClientSession::GetCommentsAsync(int saveID, int start, int count)
{
    class CommentsParser : public APIResultParser
    {
    public:
        // The count is kept in the parser because the reply is read long after GetCommentsAsync
        // has returned, and the limit on entries must match what the address asked for.
        explicit CommentsParser(int count_) : count(count_) {}

    private:
        int count;

        void *ProcessResponse(unsigned char *data, int) override
        {
            if (!data)
                return nullptr;
            // Comments stay in owning pointers until the whole list has been read, so an early
            // return or an exception frees those already built.
            auto comments = std::make_unique<std::vector<std::unique_ptr<SaveComment>>>();
            try
            {
                const Json::Value root = online::ParseJson(reinterpret_cast<const char *>(data));
                for (Json::ArrayIndex i = 0; i < Kept(root, count); ++i)
                {
                    // The reply is expected to be a bare array. Indexing an object, such as a
                    // refusal, by number throws and ends in a null result.
                    const Json::Value &entry = root[i];
                    int userID = 0;
                    // The ID is read as text and must be a whole number. One bad ID discards the
                    // entire list, unlike SearchSaves, which keeps what came before.
                    if (!online::ParseWholeInt(online::Bytes(entry["UserID"]), userID))
                        return nullptr;
                    ByteString username = online::Bytes(entry["Username"]);
                    ByteString formatted = online::Bytes(entry["FormattedUsername"]);
                    // Only the display name gets the colour prefix; username stays plain for code
                    // that compares or looks up names.
                    if (formatted == ServiceAddresses::CommentBotName)
                        formatted = "\bt" + formatted;
                    String text = online::LenientText(entry["Text"]);
                    comments->push_back(std::make_unique<SaveComment>(userID, username, formatted, text));
                }
            }
            catch (const std::exception &)
            {
                return nullptr;
            }
            // Everything has parsed, so ownership moves to the raw list that the receiver expects.
            // A save without comments gives an empty list, not null, which keeps it distinct from
            // a failure.
            auto *result = new std::vector<SaveComment *>();
            for (auto &comment : *comments)
                result->push_back(comment.release());
            return result;
        }
        void Cleanup(void *objectPtr) override
        {
            // The list does not own its elements, so each comment is deleted before the list
            // itself. The null test is needed because the loop dereferences the pointer.
            auto *comments = static_cast<std::vector<SaveComment *> *>(objectPtr);
            if (!comments)
                return;
            for (SaveComment *comment : *comments)
                delete comment;
            delete comments;
        }
    };
    ByteStringBuilder url;
    url << "/Browse/Comments.json?ID=" << saveID << "&Start=" << start << "&Count=" << count;
    return std::make_unique<APIRequest>(online::ApiUrl(url.Build()), new CommentsParser(count));
}

std::unique_ptr<WebRequest> ClientSession::GetSaveDataAsync(int saveID, int saveDate)
{
    // No parser is attached, as the save file is wanted as raw bytes; the address is the one
    // GetSaveData uses.
    return std::make_unique<WebRequest>(online::StaticUrl(SaveDataPath(saveID, saveDate)));
}
