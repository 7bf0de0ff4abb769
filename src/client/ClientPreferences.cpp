// The preference tree and its file "sablix.pref".
#include "Client.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char *const prefsFile = "sablix.pref";
const char *const prefsBackup = "sablix.pref.bak";

// The holder of the last name of a path: null when a member along the way is missing or null, and
// false when one of them is neither an object nor null.
bool Holder(const Json::Value &tree, const ByteString &path, const Json::Value *&holder, ByteString &last)
{
    holder = &tree;
    size_t start = 0;
    for (;;)
    {
        if (holder && !holder->isNull() && !holder->isObject())
            return false;
        size_t dot = path.find('.', start);
        if (dot == ByteString::npos)
        {
            last = path.substr(start);
            return true;
        }
        if (holder && holder->isObject())
            holder = holder->find(path.data() + start, path.data() + dot);
        else
            holder = nullptr;
        start = dot + 1;
    }
}

// Writes bytes to path + ".tmp", created here and nowhere else (no link followed, owner only), flushes
// them to the disk and renames the file over path, so that a failed write leaves the old file whole.
bool ReplaceFileSafely(const ByteString &path, const std::string &bytes)
{
    ByteString temporary = path + ".tmp";
    int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(temporary.c_str(), flags, 0600);
    if (fd < 0 && errno == EEXIST)
    {
        // Left behind by a write that was cut short; unlink removes a link itself, never its target.
        unlink(temporary.c_str());
        fd = open(temporary.c_str(), flags, 0600);
    }
    if (fd < 0)
        return false;
    bool good = fchmod(fd, 0600) == 0;
    for (size_t done = 0; good && done < bytes.size();)
    {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        good = wrote > 0;
        if (good)
            done += size_t(wrote);
    }
    good = good && fsync(fd) == 0;
    good = close(fd) == 0 && good;
    good = good && rename(temporary.c_str(), path.c_str()) == 0;
    if (!good)
        unlink(temporary.c_str());
    return good;
}

const char *ElevationText(UserElevation elevation)
{
    switch (elevation)
    {
    case ElevationAdmin:
        return "Admin";
    case ElevationModerator:
        return "Mod";
    default:
        return "None";
    }
}
}

Json::Value Client::GetPrefValue(const Json::Value &tree, ByteString path, Json::Value defaultValue)
{
    const Json::Value *holder;
    ByteString last;
    if (!Holder(tree, path, holder, last) || !holder || !holder->isObject())
        return defaultValue;
    const Json::Value *found = holder->find(last.data(), last.data() + last.size());
    return found ? *found : defaultValue;
}

Json::Value Client::SetPrefValue(Json::Value tree, ByteString path, Json::Value value)
{
    const Json::Value *holder;
    ByteString last;
    if (!Holder(tree, path, holder, last))
        throw std::runtime_error("preference path runs through a value that is not an object");
    // Every member along the path is an object or null now; indexing makes the null ones objects.
    Json::Value *node = &tree;
    for (size_t start = 0;;)
    {
        size_t dot = path.find('.', start);
        node = &(*node)[path.substr(start, dot == ByteString::npos ? ByteString::npos : dot - start)];
        if (dot == ByteString::npos)
            break;
        start = dot + 1;
    }
    *node = std::move(value);
    return tree;
}

void Client::SetPref(ByteString path, Json::Value value)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    try
    {
        preferences = SetPrefValue(preferences, path, std::move(value));
    }
    catch (const std::exception &)
    {
        // A path through a number or a text stores nothing.
    }
}

void Client::SetPrefString(ByteString path, String value)
{
    try
    {
        SetPref(path, Json::Value(value.ToUtf8()));
    }
    catch (const ConversionError &)
    {
    }
}

void Client::SetPrefArray(ByteString path, std::vector<Json::Value> value)
{
    if (value.empty())
    {
        SetPref(path, Json::Value());
        return;
    }
    Json::Value array(Json::arrayValue);
    for (Json::Value &element : value)
        array.append(std::move(element));
    SetPref(path, array);
}

namespace
{
// jsoncpp's conversions, except that text never reads as a number or a boolean and containers read as
// nothing; they throw where the library cannot convert.
ByteString AsByteString(const Json::Value &value)
{
    if (value.isArray() || value.isObject())
        throw std::runtime_error("not a single value");
    return value.asString();
}

template<class Get>
auto AsNumber(const Json::Value &value, Get get)
{
    if (value.isString() || value.isArray() || value.isObject())
        throw std::runtime_error("not a number");
    return get(value);
}

String AsString(const Json::Value &value)
{
    return AsByteString(value).FromUtf8(false);
}
double AsDouble(const Json::Value &value)
{
    return AsNumber(value, [](const Json::Value &v) { return v.asDouble(); });
}
int AsInt(const Json::Value &value)
{
    return AsNumber(value, [](const Json::Value &v) { return v.asInt(); });
}
unsigned int AsUInt(const Json::Value &value)
{
    return AsNumber(value, [](const Json::Value &v) { return v.asUInt(); });
}
bool AsBool(const Json::Value &value)
{
    return AsNumber(value, [](const Json::Value &v) { return v.asBool(); });
}

template<class T, class Convert>
T Get(std::recursive_mutex &lock, const Json::Value &tree, const ByteString &path, const T &defaultValue,
      const Json::Value &defaultJson, Convert convert)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    try
    {
        return convert(Client::GetPrefValue(tree, path, defaultJson));
    }
    catch (const std::exception &)
    {
        return defaultValue;
    }
}
}

ByteString Client::GetPrefByteString(ByteString path, ByteString defaultValue)
{
    return Get(lock, preferences, path, defaultValue, Json::Value(defaultValue), AsByteString);
}

String Client::GetPrefString(ByteString path, String defaultValue)
{
    ByteString defaultText;
    try
    {
        defaultText = defaultValue.ToUtf8();
    }
    catch (const ConversionError &)
    {
    }
    return Get(lock, preferences, path, defaultValue, Json::Value(defaultText), AsString);
}

double Client::GetPrefNumber(ByteString path, double defaultValue)
{
    return Get(lock, preferences, path, defaultValue, Json::Value(defaultValue), AsDouble);
}

int Client::GetPrefInteger(ByteString path, int defaultValue)
{
    return Get(lock, preferences, path, defaultValue, Json::Value(defaultValue), AsInt);
}

unsigned int Client::GetPrefUInteger(ByteString path, unsigned int defaultValue)
{
    return Get(lock, preferences, path, defaultValue, Json::Value(defaultValue), AsUInt);
}

bool Client::GetPrefBool(ByteString path, bool defaultValue)
{
    return Get(lock, preferences, path, defaultValue, Json::Value(defaultValue), AsBool);
}

template<class T, class Convert>
std::vector<T> Client::GetPrefArray(const ByteString &path, Convert convert)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    Json::Value array = GetPrefValue(preferences, path, Json::Value());
    std::vector<T> result;
    if (!array.isArray())
        return result;
    try
    {
        for (Json::ArrayIndex i = 0; i < array.size(); ++i)
            result.push_back(convert(array[i]));
    }
    catch (const std::exception &)
    {
        result.clear();
    }
    return result;
}

std::vector<ByteString> Client::GetPrefByteStringArray(ByteString path)
{
    return GetPrefArray<ByteString>(path, AsByteString);
}

std::vector<String> Client::GetPrefStringArray(ByteString path)
{
    return GetPrefArray<String>(path, AsString);
}

std::vector<double> Client::GetPrefNumberArray(ByteString path)
{
    return GetPrefArray<double>(path, AsDouble);
}

std::vector<int> Client::GetPrefIntegerArray(ByteString path)
{
    return GetPrefArray<int>(path, AsInt);
}

std::vector<unsigned int> Client::GetPrefUIntegerArray(ByteString path)
{
    return GetPrefArray<unsigned int>(path, AsUInt);
}

std::vector<bool> Client::GetPrefBoolArray(ByteString path)
{
    return GetPrefArray<bool>(path, AsBool);
}

bool Client::IsFirstRun()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    return firstRun;
}

void Client::ReadPrefs()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    preferences = Json::Value();
    std::ifstream file(prefsFile, std::ios::binary);
    if (!file.is_open())
    {
        firstRun = true;
        return;
    }
    firstRun = false;
    std::string bytes;
    char chunk[4096];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0)
        bytes.append(chunk, size_t(file.gcount()));
    file.close();

    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value tree;
    std::string errors;
    bool parsed = reader->parse(bytes.data(), bytes.data() + bytes.size(), &tree, &errors);
    if (!parsed || !(tree.isObject() || tree.isNull()))
    {
        if (!parsed)
            std::cerr << "Error from reader: " << errors << std::endl;
        // Keep what the user had, and start again from nothing: writing back the part that did parse
        // would lose the rest for good.
        ReplaceFileSafely(prefsBackup, bytes);
        return;
    }
    preferences = tree;

    try
    {
        const Json::Value &user = preferences["User"];
        User restored(user["ID"].asInt(), user["Username"].asString());
        restored.SessionID = user["SessionID"].asString();
        restored.SessionKey = user["SessionKey"].asString();
        ByteString elevation = user["Elevation"].asString();
        restored.Elevation = elevation == "Admin" ? ElevationAdmin
                             : elevation == "Mod" ? ElevationModerator
                                                  : ElevationNone;
        authUser = restored;
    }
    catch (const std::exception &)
    {
        // A "User" block of the wrong shape restores nobody.
    }
}

void Client::WritePrefs()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    Json::Value tree = preferences;
    if (authUser.ID)
    {
        if (!tree["User"].isObject())
            tree["User"] = Json::Value(Json::objectValue);
        Json::Value &user = tree["User"];
        user["ID"] = authUser.ID;
        user["SessionID"] = authUser.SessionID;
        user["SessionKey"] = authUser.SessionKey;
        user["Username"] = authUser.Username;
        user["Elevation"] = ElevationText(authUser.Elevation);
    }
    else
        tree["User"] = Json::Value();
    Json::StreamWriterBuilder builder;
    if (ReplaceFileSafely(prefsFile, Json::writeString(builder, tree)))
        preferences = tree;
}
