#pragma once
// The preference tree and its file "sablix.pref" in the working directory: values by dotted path
// ("Renderer.ColourMode"), read with a default that stands in for anything missing or of another type,
// and the logged-in user's record kept under "User" from one run to the next.
//
// Every operation holds the lock it is given (the client's one lock, which its other parts share) for
// its whole length, the file's reading and writing included, so that worker threads may use it.
#include <mutex>
#include <vector>

#include <json/json.h>

#include "client/ClientUser.h"
#include "core/String.h"

class ClientPreferences
{
public:
    explicit ClientPreferences(std::recursive_mutex &lock);
    ClientPreferences(const ClientPreferences &) = delete;
    ClientPreferences &operator=(const ClientPreferences &) = delete;

    // Reads the file afresh; what cannot be read is logged and kept aside, and the tree starts empty. The
    // user the file holds, or nobody (ID 0).
    User Read();
    // Writes the tree with the user's record (none when nobody is logged in). False when the file could
    // not be replaced; the one on disk then stays as it was.
    bool Write(const User &user);
    // Whether Read found no file.
    bool IsFirstRun();
    // When the file is a link, removes beside the file it leads to the temporaries of its writes that
    // were cut short (see ClientFileWrites::RemoveStaleTemporaries); the data directory's own are the
    // local files' to remove. For the start, before anything is written.
    void RemoveStaleTemporaries();

    ByteString GetByteString(const ByteString &path, const ByteString &defaultValue);
    String GetString(const ByteString &path, const String &defaultValue);
    double GetNumber(const ByteString &path, double defaultValue);
    int GetInteger(const ByteString &path, int defaultValue);
    unsigned int GetUInteger(const ByteString &path, unsigned int defaultValue);
    bool GetBool(const ByteString &path, bool defaultValue);
    // Empty when the value is not an array or one of its elements does not convert.
    std::vector<ByteString> GetByteStringArray(const ByteString &path);
    std::vector<String> GetStringArray(const ByteString &path);
    std::vector<double> GetNumberArray(const ByteString &path);
    std::vector<int> GetIntegerArray(const ByteString &path);
    std::vector<unsigned int> GetUIntegerArray(const ByteString &path);
    std::vector<bool> GetBoolArray(const ByteString &path);
    // A path through a number or a text stores nothing.
    void Set(const ByteString &path, Json::Value value);
    void SetString(const ByteString &path, const String &value);
    // An empty array stores null.
    void SetArray(const ByteString &path, std::vector<Json::Value> value);

    static Json::Value GetValue(const Json::Value &tree, const ByteString &path, Json::Value defaultValue);
    // Throws std::runtime_error when a name before the last one holds neither an object nor null.
    static Json::Value SetValue(Json::Value tree, const ByteString &path, Json::Value value);

private:
    template<class T, class Convert>
    std::vector<T> GetArray(const ByteString &path, Convert convert);

    std::recursive_mutex &lock;
    Json::Value tree;
    bool firstRun = false;
};
