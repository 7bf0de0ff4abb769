// The preference tree and its file "sablix.pref".
#include "client/ClientPreferences.h"

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <vector>
#include <unistd.h>

#include "client/Client.h"
#include "client/ClientFileWrites.h"
#include "core/Log.h"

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

// A preferences file larger than this is not read: no settings come near it, and parsing a huge one
// takes gigabytes.
constexpr size_t maxPrefsBytes = size_t(4) << 20;
// Backups of unreadable preferences files: "sablix.pref.bak", then "sablix.pref.bak.1" and so on.
constexpr int backupNames = 10;

ByteString BackupName(int number)
{
    return number ? ByteString(prefsBackup) + "." + IntToByteString(number) : ByteString(prefsBackup);
}

// Keeps a copy of the preferences bytes, which did not parse, under the first free backup name, unless
// a backup holds these bytes already. A backup is never replaced: the one from before may be the
// better one.
void KeepAside(const std::vector<char> &bytes)
{
    for (int number = 0; number < backupNames; ++number)
    {
        ByteString name = BackupName(number);
        if (ClientFileWrites::Exists(name))
        {
            std::vector<char> kept;
            if (ClientFileWrites::ReadWholeFile(name, bytes.size(), kept) == 0 && kept == bytes)
                return;
            continue;
        }
        auto copy = [&bytes](int out) { return ClientFileWrites::WriteAll(out, bytes.data(), bytes.size()); };
        if (ClientFileWrites::PlaceNewFile(name, 0600, copy))
            return;
        if (!ClientFileWrites::Exists(name))
            break; // not taken by someone else in between: the copy itself failed
    }
    Log(LogStream::Error, std::string("Preferences: the unreadable \"") + prefsFile + "\" could not be kept aside");
}

// Moves a preferences file too large to be read to the first free backup name: copied, it would cost
// its size again on the disk at every start.
void SetAside()
{
    for (int number = 0; number < backupNames; ++number)
    {
        ByteString name = BackupName(number);
        // A second name, then the first one dropped: unlike a rename, the link never replaces a backup.
        if (link(prefsFile, name.c_str()) == 0)
        {
            unlink(prefsFile);
            return;
        }
        if (errno == EEXIST)
            continue;
        // A file system without hard links: a rename after a look.
        if (!ClientFileWrites::Exists(name) && rename(prefsFile, name.c_str()) == 0)
            return;
        break;
    }
    Log(LogStream::Error, std::string("Preferences: the over-large \"") + prefsFile + "\" could not be set aside");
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

ClientPreferences::ClientPreferences(std::recursive_mutex &lock_) : lock(lock_)
{
}

Json::Value ClientPreferences::GetValue(const Json::Value &tree, const ByteString &path, Json::Value defaultValue)
{
    const Json::Value *holder;
    ByteString last;
    if (!Holder(tree, path, holder, last) || !holder || !holder->isObject())
        return defaultValue;
    const Json::Value *found = holder->find(last.data(), last.data() + last.size());
    return found ? *found : defaultValue;
}

Json::Value ClientPreferences::SetValue(Json::Value tree, const ByteString &path, Json::Value value)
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

void ClientPreferences::Set(const ByteString &path, Json::Value value)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    try
    {
        tree = SetValue(tree, path, std::move(value));
    }
    catch (const std::exception &)
    {
        // A path through a number or a text stores nothing.
    }
}

void ClientPreferences::SetString(const ByteString &path, const String &value)
{
    try
    {
        Set(path, Json::Value(value.ToUtf8()));
    }
    catch (const ConversionError &)
    {
    }
}

void ClientPreferences::SetArray(const ByteString &path, std::vector<Json::Value> value)
{
    if (value.empty())
    {
        Set(path, Json::Value());
        return;
    }
    Json::Value array(Json::arrayValue);
    for (Json::Value &element : value)
        array.append(std::move(element));
    Set(path, array);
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
        return convert(ClientPreferences::GetValue(tree, path, defaultJson));
    }
    catch (const std::exception &)
    {
        return defaultValue;
    }
}
}

ByteString ClientPreferences::GetByteString(const ByteString &path, const ByteString &defaultValue)
{
    return Get(lock, tree, path, defaultValue, Json::Value(defaultValue), AsByteString);
}

String ClientPreferences::GetString(const ByteString &path, const String &defaultValue)
{
    ByteString defaultText;
    try
    {
        defaultText = defaultValue.ToUtf8();
    }
    catch (const ConversionError &)
    {
    }
    return Get(lock, tree, path, defaultValue, Json::Value(defaultText), AsString);
}

double ClientPreferences::GetNumber(const ByteString &path, double defaultValue)
{
    return Get(lock, tree, path, defaultValue, Json::Value(defaultValue), AsDouble);
}

int ClientPreferences::GetInteger(const ByteString &path, int defaultValue)
{
    return Get(lock, tree, path, defaultValue, Json::Value(defaultValue), AsInt);
}

unsigned int ClientPreferences::GetUInteger(const ByteString &path, unsigned int defaultValue)
{
    return Get(lock, tree, path, defaultValue, Json::Value(defaultValue), AsUInt);
}

bool ClientPreferences::GetBool(const ByteString &path, bool defaultValue)
{
    return Get(lock, tree, path, defaultValue, Json::Value(defaultValue), AsBool);
}

template<class T, class Convert>
std::vector<T> ClientPreferences::GetArray(const ByteString &path, Convert convert)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    Json::Value array = GetValue(tree, path, Json::Value());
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

std::vector<ByteString> ClientPreferences::GetByteStringArray(const ByteString &path)
{
    return GetArray<ByteString>(path, AsByteString);
}

std::vector<String> ClientPreferences::GetStringArray(const ByteString &path)
{
    return GetArray<String>(path, AsString);
}

std::vector<double> ClientPreferences::GetNumberArray(const ByteString &path)
{
    return GetArray<double>(path, AsDouble);
}

std::vector<int> ClientPreferences::GetIntegerArray(const ByteString &path)
{
    return GetArray<int>(path, AsInt);
}

std::vector<unsigned int> ClientPreferences::GetUIntegerArray(const ByteString &path)
{
    return GetArray<unsigned int>(path, AsUInt);
}

std::vector<bool> ClientPreferences::GetBoolArray(const ByteString &path)
{
    return GetArray<bool>(path, AsBool);
}

void ClientPreferences::RemoveStaleTemporaries()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    ByteString target;
    if (ClientFileWrites::FollowLinks(prefsFile, target) != 0 || target == prefsFile)
        return;
    // Only the temporaries of this one file: the folder is the user's, with files of other programs.
    if (int removed = ClientFileWrites::RemoveStaleTemporariesOf(target))
        Log(LogStream::Error, "Preferences: removed the temporary files left beside \"" + target +
                                  "\" by writes that were cut short: " + ByteString(std::to_string(removed)));
}

bool ClientPreferences::IsFirstRun()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    return firstRun;
}

User ClientPreferences::Read()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    tree = Json::Value();
    std::vector<char> bytes;
    int error = ClientFileWrites::ReadWholeFile(prefsFile, maxPrefsBytes, bytes);
    firstRun = error == ENOENT;
    if (error == EFBIG)
    {
        Log(LogStream::Error, "Preferences: " + ClientFileWrites::ReadFailure(prefsFile, error, maxPrefsBytes) +
                                  "; starting afresh");
        SetAside();
        return User();
    }
    if (error)
    {
        if (!firstRun)
            Log(LogStream::Error, "Preferences: " + ClientFileWrites::ReadFailure(prefsFile, error, maxPrefsBytes) +
                                      "; starting afresh");
        return User();
    }
    if (bytes.empty())
        return User(); // nothing to keep

    Json::Value parsedTree;
    bool parsed = false;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try
    {
        parsed = reader->parse(bytes.data(), bytes.data() + bytes.size(), &parsedTree, &errors);
    }
    catch (const std::exception &parseError)
    {
        // The reader's own limits (a nesting too deep) end the parse with an exception.
        errors = parseError.what();
    }
    if (!parsed)
        Log(LogStream::Error, "Error from reader: " + errors);
    if (!parsed || !(parsedTree.isObject() || parsedTree.isNull()))
    {
        // Keep what the user had, and start again from nothing: writing back the part that did parse
        // would lose the rest for good.
        KeepAside(bytes);
        return User();
    }
    tree = parsedTree;

    try
    {
        const Json::Value &user = tree["User"];
        User restored(user["ID"].asInt(), user["Username"].asString());
        restored.SessionID = user["SessionID"].asString();
        restored.SessionKey = user["SessionKey"].asString();
        ByteString elevation = user["Elevation"].asString();
        restored.Elevation = elevation == "Admin" ? ElevationAdmin
                             : elevation == "Mod" ? ElevationModerator
                                                  : ElevationNone;
        return restored;
    }
    catch (const std::exception &)
    {
        // A "User" block of the wrong shape restores nobody.
        return User();
    }
}

bool ClientPreferences::Write(const User &user)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    Json::Value written = tree;
    if (user.ID)
    {
        if (!written["User"].isObject())
            written["User"] = Json::Value(Json::objectValue);
        Json::Value &record = written["User"];
        record["ID"] = user.ID;
        record["SessionID"] = user.SessionID;
        record["SessionKey"] = user.SessionKey;
        record["Username"] = user.Username;
        record["Elevation"] = ElevationText(user.Elevation);
    }
    else
        written["User"] = Json::Value();
    Json::StreamWriterBuilder builder;
    std::string text = Json::writeString(builder, written);
    // The owner's alone whatever the umask or the old file, for the session it holds; a file kept
    // elsewhere (with the user's other settings) and linked in is written where it is, and stays linked.
    const ClientFileWrites::ReplaceRules rules{.exactMode = true, .followLink = true};
    if (int error = ClientFileWrites::ReplaceFile(prefsFile, 0600, text.data(), text.size(), rules))
    {
        // Followed, a link fails only when it leads round in a circle or on too far.
        const ByteString hops(std::to_string(ClientFileWrites::MaxLinkHops));
        const ByteString why =
            error == ELOOP ? "\"" + ByteString(prefsFile) + "\" is a symbolic link that leads to no file: a loop, or more than " +
                                 hops + " links"
                           : ClientFileWrites::WriteFailure(prefsFile, error);
        Log(LogStream::Error, "Preferences: " + why);
        return false;
    }
    tree = written;
    return true;
}
