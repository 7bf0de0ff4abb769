// Whole-file reads and writes, directory searches, the stamp library under "stamps/" and the author
// information carried from save to save.
#include "client/ClientLocalFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "client/ClientFileWrites.h"
#include "core/Log.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "core/StringBuilder.h"

namespace
{
const char *const stampsDirectory = "stamps";
const char *const stampIndex = "stamps/stamps.def";
constexpr size_t stampIDLength = 10;
// Far more than any index holds (ten bytes a stamp); a larger file is not an index.
constexpr size_t maxStampIndexBytes = size_t(16) << 20;

// The only ids there are: 8 + 2 lower-case hex digits. Anything else, from the index, a script or a
// screen, is refused, so that no id can name a file outside "stamps".
bool IsStampID(const ByteString &id)
{
    return id.size() == stampIDLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

ByteString StampPath(const ByteString &id)
{
    return ByteString(stampsDirectory) + "/" + id + ".stm";
}

bool EndsWith(const ByteString &text, const ByteString &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Only regular files (or links to them) are listed: a FIFO or a directory with a save's name would leave
// a reader of the listing waiting or failing on it.
bool IsRegularFile(DIR *listing, const char *name)
{
    struct stat info;
    return fstatat(dirfd(listing), name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

bool IsEmptyTree(const Json::Value &tree)
{
    return tree.isNull() || (tree.isObject() && tree.empty());
}

// The member of a tree that may be of any shape: null unless the tree is an object that has it.
Json::Value Member(const Json::Value &tree, const char *name)
{
    if (!tree.isObject())
        return Json::Value();
    const Json::Value *found = tree.find(name, name + std::char_traits<char>::length(name));
    return found ? *found : Json::Value();
}
}

const size_t ClientLocalFiles::MaxReadBytes = GameSave::MaxFileBytes;

ClientLocalFiles::ClientLocalFiles(std::recursive_mutex &lock_) : lock(lock_)
{
}

std::vector<char> ClientLocalFiles::ReadFile(const ByteString &path, size_t maxBytes, ByteString *failure)
{
    std::vector<char> data;
    int error = ClientFileWrites::ReadWholeFile(path, maxBytes, data);
    if (error)
    {
        ByteString text = ClientFileWrites::ReadFailure(path, error, maxBytes);
        // A file that is not there is an everyday answer (a first start, a name being tried), not a fault.
        if (error != ENOENT)
            Log(LogStream::Error, "ReadFile: " + text);
        if (failure)
            *failure = text;
    }
    return data;
}

bool ClientLocalFiles::WriteFile(const char *data, size_t size, const ByteString &path, ByteString *failure)
{
    int error = ClientFileWrites::ReplaceFile(path, 0666, data, size);
    if (!error)
        return false;
    ByteString text = ClientFileWrites::WriteFailure(path, error);
    Log(LogStream::Error, "WriteFile: " + text);
    if (failure)
        *failure = text;
    return true;
}

bool ClientLocalFiles::FileExists(const ByteString &path)
{
    return ClientFileWrites::Exists(path);
}

int ClientLocalFiles::MakeDirectory(const ByteString &path)
{
    return mkdir(path.c_str(), 0755) == 0 ? 0 : -1;
}

std::vector<ByteString> ClientLocalFiles::DirectorySearch(ByteString directory, const ByteString &search,
                                                          const std::vector<ByteString> &extensions)
{
    ByteString lowerSearch = search;
    for (char &c : lowerSearch)
        c = char(std::tolower((unsigned char)c));
    if (directory.empty() || (directory.back() != '/' && directory.back() != '\\'))
        directory += "/";
    DIR *listing = opendir(directory.c_str());
    if (!listing)
        return {};
    std::vector<ByteString> paths;
    while (dirent *entry = readdir(listing))
        if (std::char_traits<char>::length(entry->d_name) > 4 && IsRegularFile(listing, entry->d_name))
            paths.push_back(directory + entry->d_name);
    closedir(listing);

    std::vector<ByteString> found;
    for (const ByteString &path : paths)
    {
        if (extensions.empty())
        {
            if (search.empty() || path.find(search) != ByteString::npos)
                found.push_back(path);
            continue;
        }
        for (const ByteString &extension : extensions)
        {
            if (!EndsWith(path, extension))
                continue;
            ByteString lowerPath = path;
            for (char &c : lowerPath)
                c = char(std::tolower((unsigned char)c));
            if (lowerSearch.empty() || lowerPath.find(lowerSearch) != ByteString::npos)
                found.push_back(path);
            break;
        }
    }
    return found;
}

ByteString ClientLocalFiles::AddStamp(GameSave &save, const ByteString &username, ByteString *failure)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    auto fail = [failure](const ByteString &text, bool logged) {
        if (!logged)
            Log(LogStream::Error, "Stamps: " + text);
        if (failure)
            *failure = text;
        return ByteString();
    };
    MakeDirectory(stampsDirectory);
    // A name already taken (a stamp of an earlier run in the same second, or anything else standing
    // there) is never written through; the next id is tried.
    for (int attempt = 0; attempt < 1024; ++attempt)
    {
        ByteString id = NextStampID();
        ByteString path = StampPath(id);

        Json::Value author(Json::objectValue);
        author["type"] = "stamp";
        author["username"] = username;
        author["name"] = path;
        author["date"] = Json::UInt(std::time(nullptr));
        if (!IsEmptyTree(authorInfo))
        {
            author["links"] = Json::Value(Json::arrayValue);
            author["links"].append(authorInfo);
        }
        save.authors = author;

        unsigned int length = 0;
        std::unique_ptr<char[]> data(save.SerialiseToBuffer(length));
        if (!data)
            return fail("the selection could not be turned into save data", false);
        int error = ClientFileWrites::CreateNewFile(path, 0666, data.get(), length);
        if (error == EEXIST)
            continue;
        // Half a stamp is worse than none: it would be listed and fail to load. The write has removed it.
        if (error)
            return fail(ClientFileWrites::WriteFailure(path, error), false);
        stampIDs.push_front(id);
        if (int indexError = WriteStampIndex())
        {
            // Listed only in memory, the stamp would be gone at the next start: it is not made at all.
            stampIDs.pop_front();
            unlink(path.c_str());
            return fail(ClientFileWrites::WriteFailure(stampIndex, indexError), true);
        }
        return id;
    }
    return fail("every name tried for a new stamp in \"stamps\" is taken", false);
}

ByteString ClientLocalFiles::NextStampID()
{
    auto now = int32_t(std::time(nullptr));
    int32_t counter;
    if (lastStampTime && now <= lastStampTime)
    {
        counter = lastStampName + 1;
        // Two hex digits name 256 stamps a second; later ones borrow the seconds that follow, so ids stay
        // ten characters long and distinct.
        if (counter > 0xff)
        {
            ++lastStampTime;
            counter = 0;
        }
    }
    else
    {
        lastStampTime = now;
        counter = 0;
    }
    lastStampName = counter;
    ByteStringBuilder idBuilder;
    idBuilder << InHex(ZeroPadded(uint32_t(lastStampTime), 8)) << InHex(ZeroPadded(counter, 2));
    return idBuilder.Build();
}

SaveFile *ClientLocalFiles::GetStamp(const ByteString &stampID)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    auto file = std::make_unique<SaveFile>(stampID);
    // Neither a path nor anything but an id: such a name loads nothing.
    if (!IsStampID(stampID))
        return file.release();
    ByteString path = StampPath(stampID);
    std::vector<char> data;
    int error = ClientFileWrites::ReadWholeFile(path, MaxReadBytes, data);
    // A listed stamp whose file is gone loads nothing, and is no fault of the stamp.
    if (error == ENOENT)
        return file.release();
    if (error)
    {
        ByteString text = ClientFileWrites::ReadFailure(path, error, MaxReadBytes);
        Log(LogStream::Error, "Client: Unreadable stamp file, " + text);
        file->SetLoadError(text.FromUtf8());
        return file.release();
    }
    try
    {
        file->SetGameSave(std::make_unique<GameSave>(data));
    }
    catch (const ParseException &parseError)
    {
        Log(LogStream::Error, "Client: Invalid stamp file, " + stampID + " " + parseError.what());
        file->SetLoadError(ByteString(parseError.what()).FromUtf8());
    }
    return file.release();
}

void ClientLocalFiles::DeleteStamp(const ByteString &stampID)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    auto found = std::find(stampIDs.begin(), stampIDs.end(), stampID);
    if (found != stampIDs.end() && IsStampID(stampID))
    {
        // unlink, unlike remove, takes no directory standing at that name.
        unlink(StampPath(stampID).c_str());
        stampIDs.erase(found);
    }
    WriteStampIndex();
}

bool ClientLocalFiles::RemoveStamp(const ByteString &stampID)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!IsStampID(stampID))
        return false;
    auto found = std::find(stampIDs.begin(), stampIDs.end(), stampID);
    if (found == stampIDs.end())
        return false;
    if (unlink(StampPath(stampID).c_str()) != 0 && errno != ENOENT)
        return false;
    stampIDs.erase(found);
    return true;
}

void ClientLocalFiles::MoveStampToFront(const ByteString &stampID)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!IsStampID(stampID))
        return;
    auto found = std::find(stampIDs.begin(), stampIDs.end(), stampID);
    if (found != stampIDs.end())
        stampIDs.erase(found);
    stampIDs.push_front(stampID);
    WriteStampIndex();
}

void ClientLocalFiles::RescanStamps()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    DIR *listing = opendir(stampsDirectory);
    if (!listing)
        return;
    stampIDs.clear();
    while (dirent *entry = readdir(listing))
    {
        ByteString name = entry->d_name;
        if (name.size() == stampIDLength + 4 && EndsWith(name, ".stm") && IsStampID(name.substr(0, stampIDLength)) &&
            IsRegularFile(listing, entry->d_name))
            stampIDs.push_front(name.substr(0, stampIDLength));
    }
    closedir(listing);
    WriteStampIndex();
}

std::vector<ByteString> ClientLocalFiles::GetStamps(int start, int count)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    int size = int(stampIDs.size());
    if (start < 0 || count < 0 || start >= size)
        return {};
    // Measured against what is left, so that no sum can overflow.
    count = std::min(count, size - start);
    std::vector<ByteString> ids;
    auto it = stampIDs.begin();
    std::advance(it, start);
    for (int i = 0; i < count; ++i, ++it)
        ids.push_back(*it);
    return ids;
}

int ClientLocalFiles::GetStampsCount()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    return int(stampIDs.size());
}

int ClientLocalFiles::WriteStampIndex()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    MakeDirectory(stampsDirectory);
    ByteString bytes;
    for (const ByteString &id : stampIDs)
        bytes += id;
    bytes.push_back('\0');
    // A new file renamed over the old one, so that a failed write leaves the old index whole; unlike
    // the preferences', a link standing at the index's name is refused, not written through.
    int error = ClientFileWrites::ReplaceFile(stampIndex, 0666, bytes.data(), bytes.size());
    if (error)
        Log(LogStream::Error, "Stamps: " + ClientFileWrites::WriteFailure(stampIndex, error));
    return error;
}

void ClientLocalFiles::ReadStampIndex()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::vector<char> bytes;
    if (int error = ClientFileWrites::ReadWholeFile(stampIndex, maxStampIndexBytes, bytes))
    {
        if (error != ENOENT)
            Log(LogStream::Error, "Stamps: " + ClientFileWrites::ReadFailure(stampIndex, error, maxStampIndexBytes));
        return;
    }
    // Records of ten bytes up to one that starts with the 0 byte. A record that is not a whole id (cut
    // short at the end, or holding a 0 byte or any other character) is dropped: kept, it would be
    // written back shorter and shift every id after it.
    for (size_t at = 0; at < bytes.size() && bytes[at]; at += stampIDLength)
    {
        ByteString id(bytes.data() + at, std::min(stampIDLength, bytes.size() - at));
        if (IsStampID(id))
            stampIDs.push_back(id);
    }
}

void ClientLocalFiles::RemoveStaleTemporaries()
{
    int removed = 0;
    for (const char *folder : {".", "Saves", stampsDirectory})
        removed += ClientFileWrites::RemoveStaleTemporaries(folder);
    // Each recording has a folder of its own.
    removed += ClientFileWrites::RemoveStaleTemporaries("recordings", true);
    if (removed)
        Log(LogStream::Error, "Removed the temporary files left by writes that were cut short: " + std::to_string(removed));
}

void ClientLocalFiles::MergeAuthorInfo(Json::Value &tree)
{
    if (IsEmptyTree(authorInfo) || !tree.isObject())
        return;
    if (Member(authorInfo, "username") != Member(tree, "username"))
    {
        Json::Value links = Member(tree, "links");
        if (!links.isArray())
        {
            if (!links.isNull())
                return; // links of another shape: leave the tree as it is
            links = Json::Value(Json::arrayValue);
        }
        links.append(authorInfo);
        tree["links"] = links;
        return;
    }
    Json::Value links = Member(authorInfo, "links");
    if (links.isArray() && !links.empty())
        tree["links"] = links;
}

void ClientLocalFiles::OverwriteAuthorInfo(Json::Value tree)
{
    if (IsEmptyTree(tree))
        return;
    if (IsEmptyTree(authorInfo))
    {
        authorInfo = tree;
        return;
    }
    if (!tree.isObject() || !authorInfo.isObject())
        return; // trees of another shape are left alone
    Json::Value links = Member(tree, "links");
    if (links.isArray() && links.size() == 1 && links[0] == authorInfo)
        return;
    if (Member(authorInfo, "username") != Member(tree, "username"))
    {
        Json::Value list(Json::arrayValue);
        list.append(tree);
        AddAuthorLinks(list);
    }
    else if (links.isArray() && !links.empty())
        AddAuthorLinks(links);
}

void ClientLocalFiles::AddAuthorLinks(Json::Value list)
{
    if (!list.isArray() || !authorInfo.isObject())
        return;
    Json::Value links = Member(authorInfo, "links");
    if (!links.isNull() && !links.isArray())
        return;
    if (links.isNull())
        links = Json::Value(Json::arrayValue);
    for (const Json::Value &element : list)
    {
        if (element == authorInfo)
            break;
        bool known = false;
        for (const Json::Value &link : links)
            known = known || link == element;
        if (!known)
            links.append(element);
    }
    authorInfo["links"] = links;
}

void ClientLocalFiles::ClearAuthorInfo()
{
    authorInfo = Json::Value();
}
