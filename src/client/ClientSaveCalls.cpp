// The calls that change a save on the service: upload, vote, favourite, delete, unpublish, publish, report
// and the tag edits. Every one needs a logged-in user.
#include <exception>

#include "client/ClientSession.h"
#include "client/ClientOnline.h"
#include "save/GameSave.h"
#include "save/SaveInfo.h"
#include "core/Format.h"
#include "core/StringBuilder.h"

namespace
{
// The key is joined with '&', so pathAndQuery must already carry a '?' with at least one
// parameter. IdQuery and the query built in EditTag both meet this.
ByteString KeyedUrl(const ByteString &pathAndQuery, const User &user)
{
    return online::ApiUrl(pathAndQuery + "&Key=" + user.SessionKey);
}

// IdQuery("/Browse/Delete.json", 42) gives "/Browse/Delete.json?ID=42", ready for more parameters
// and then KeyedUrl.
ByteString IdQuery(const char *path, int saveID)
{
    ByteStringBuilder builder;
    builder << path << "?ID=" << saveID;
    return builder.Build();
}
}

// The steps that can fail locally (login, missing game save, refused text, serialising) come
// before the request, so nothing is sent when one of them fails. The new ID is read out of the
// plain-text reply.
CallStatus ClientSession::UploadSave(SaveInfo &save)
{
    SetLastError(String());
    User user;
    if (!online::RequireLogin(*this, user))
        return CallFailed;
    if (!save.GetGameSave())
    {
        SetLastError("Empty game save");
        return CallFailed;
    }
    // From here on a failed upload leaves the save with ID 0, since the real ID is stored only
    // after the reply has been read. The two checks above return with the old ID intact.
    save.SetID(0);
    // Converted once, so the bytes that SafeBytes checks are the very bytes that are posted.
    ByteString name = save.GetName().ToUtf8();
    ByteString description = save.GetDescription().ToUtf8();
    if (!online::SafeBytes(name, false) || !online::SafeBytes(description, true))
    {
        SetLastError(online::RefusedText);
        return CallFailed;
    }
    unsigned int dataLength = 0;
    std::unique_ptr<char[]> data(save.GetGameSave()->SerialiseToBuffer(dataLength));
    if (!data)
    {
        SetLastError("Cannot serialize game save");
        return CallFailed;
    }
    // The save data is binary and may hold zero bytes, hence the ByteString built with an explicit
    // length.
    online::Reply reply = online::Post(online::ApiUrl("/Save.api"),
                                       {{"Name", name},
                                        {"Description", description},
                                        {"Data:save.bin", ByteString(data.get(), dataLength)},
                                        {"Publish", save.GetPublished() ? "Public" : "Private"}},
                                       &user);
    if (CheckServerReply(reply.Body(), reply.status, false) != CallOk)
        return CallFailed;
    // A 302 reply passes the check and may come without a body.
    ByteString text = reply.body ? ByteString(reply.Body(), size_t(reply.length)) : ByteString();
    int id = 0;
    // The number starts at the fourth byte: "OK 2157" gives "2157" and ID 2157. A text of three
    // bytes or fewer passes on an empty string, because substr(3) would throw on anything shorter
    // than three.
    if (!online::ParseWholeInt(text.size() > 3 ? text.substr(3) : ByteString(), id))
    {
        SetLastError("Not a number");
        return CallFailed;
    }
    // A reply can hold a well-formed 0. That counts as a failure, so CallOk implies a non-zero ID
    // in the save.
    if (id == 0)
    {
        SetLastError("Server did not return Save ID");
        return CallFailed;
    }
    save.SetID(id);
    return CallOk;
}

// Only a direction of 1 votes up; any other value, 0 included, is sent as "Down".
CallStatus ClientSession::Vote(int saveID, int direction)
{
    SetLastError(String());
    User user;
    if (!online::RequireLogin(*this, user))
        return CallFailed;
    online::Reply reply = online::Post(online::ApiUrl("/Vote.api"),
                                       {{"ID", IntToByteString(saveID)}, {"Action", direction == 1 ? "Up" : "Down"}},
                                       &user);
    return CheckServerReply(reply.Body(), reply.status, false);
}

// Without a Mode the request adds the favourite. Removal appends "&Mode=Remove" after the key,
// which works because KeyedUrl leaves an open query string.
CallStatus ClientSession::FavouriteSave(int saveID, bool favourite)
{
    SetLastError(String());
    User user;
    if (!online::RequireLogin(*this, user))
        return CallFailed;
    ByteString url = KeyedUrl(IdQuery("/Browse/Favourite.json", saveID), user);
    if (!favourite)
        url += "&Mode=Remove";
    online::Reply reply = online::Get(url, &user);
    return CheckServerReply(reply.Body(), reply.status, true);
}

// Shares its endpoint with UnpublishSave; the Mode parameter alone decides between deleting and
// unpublishing, so it must not be dropped or swapped.
CallStatus ClientSession::DeleteSave(int saveID)
{
    SetLastError(String());
    User user;
    if (!online::RequireLogin(*this, user))
        return CallFailed;
    online::Reply reply = online::Get(KeyedUrl(IdQuery("/Browse/Delete.json", saveID) + "&Mode=Delete", user), &user);
    return CheckServerReply(reply.Body(), reply.status, true);
}

CallStatus ClientSession::UnpublishSave(int saveID)
{
    SetLastError(String());
    User user;
    if (!online::RequireLogin(*this, user))
        return CallFailed;
    online::Reply reply =
        online::Get(KeyedUrl(IdQuery("/Browse/Delete.json", saveID) + "&Mode=Unpublish", user), &user);
    return CheckServerReply(reply.Body(), reply.status, true);
}

CallStatus ClientSession::PublishSave(int saveID)
{
    SetLastError(String());
    User user;
    if (!online::RequireLogin(*this, user))
        return CallFailed;
    // The field's value is one zero byte, built from a count and a character; the literal "\0"
    // would convert to an empty string.
    online::Reply reply = online::Post(KeyedUrl(IdQuery("/Browse/View.json", saveID), user),
                                       {{"ActionPublish", ByteString(1, '\0')}}, &user);
    return CheckServerReply(reply.Body(), reply.status, true);
}

// The reason goes in the POST body, while the save's ID and the key stay in the URL. Text that
// SafeBytes turns down is not sent.
CallStatus ClientSession::ReportSave(int saveID, String reason)
{
    SetLastError(String());
    User user;
    if (!online::RequireLogin(*this, user))
        return CallFailed;
    ByteString text = reason.ToUtf8();
    if (!online::SafeBytes(text, true))
    {
        SetLastError(online::RefusedText);
        return CallFailed;
    }
    online::Reply reply =
        online::Post(KeyedUrl(IdQuery("/Browse/Report.json", saveID), user), {{"Reason", text}}, &user);
    return CheckServerReply(reply.Body(), reply.status, true);
}

// Shared by AddTag and RemoveTag, which differ only in the operation word. Null means failure with
// the last error set; an empty list is a success, for a save left without tags.
std::unique_ptr<std::vector<ByteString>> ClientSession::EditTag(const char *operation, int saveID,
                                                                const ByteString &tag)
{
    SetLastError(String());
    User user;
    if (!online::RequireLogin(*this, user))
        return nullptr;
    ByteStringBuilder query;
    query << "/Browse/EditTag.json?Op=" << operation << "&ID=" << saveID << "&Tag=" << PercentEncode(tag);
    // The encoding ends at a zero byte; a tag holding one is not the tag that would be sent.
    if (tag.find('\0') != ByteString::npos)
    {
        SetLastError(online::RefusedText);
        return nullptr;
    }
    online::Reply reply = online::Get(KeyedUrl(query.Build(), user), &user);
    if (CheckServerReply(reply.Body(), reply.status, true) != CallOk)
        return nullptr;
    try
    {
        // Parsing and the element conversions sit in one try block, so a malformed body or a root
        // that is not an object ends as an error text and null. A missing "Tags" member reads as
        // null with size 0 and yields an empty list.
        const Json::Value root = online::ParseJson(reply.Body());
        const Json::Value &tags = root["Tags"];
        auto list = std::make_unique<std::vector<ByteString>>();
        for (Json::ArrayIndex i = 0; i < tags.size(); ++i)
            list->push_back(online::Bytes(tags[i]));
        return list;
    }
    catch (const std::exception &error)
    {
        SetLastError("Could not read response: " + ByteString(error.what()).FromUtf8(true));
        return nullptr;
    }
}

std::unique_ptr<std::vector<ByteString>> ClientSession::AddTag(int saveID, ByteString tag)
{
    return EditTag("add", saveID, tag);
}

std::unique_ptr<std::vector<ByteString>> ClientSession::RemoveTag(int saveID, ByteString tag)
{
    return EditTag("delete", saveID, tag);
}
