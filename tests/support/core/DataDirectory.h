#pragma once
// A private, empty working directory for the program's files (preferences, saves, stamps, logs), made and
// entered for a test and removed after it, so that no test reads or writes the user's own data or another
// test's leftovers. The file helpers take paths relative to it.
#include <filesystem>
#include <string>
#include <vector>

class DataDirectory
{
public:
    DataDirectory();
    ~DataDirectory();
    DataDirectory(const DataDirectory &) = delete;
    DataDirectory &operator=(const DataDirectory &) = delete;

    // The whole file, or nothing when it cannot be read.
    static std::string Read(const std::string &name);
    static void Write(const std::string &name, const std::string &bytes);
    // The permission bits, 0 when the file is missing.
    static unsigned Mode(const std::string &name);
    // The names in a folder, sorted.
    static std::vector<std::string> Names(const std::string &folder);
    // A text as the bytes the client's file calls take.
    static std::vector<char> Bytes(const std::string &text);

    std::filesystem::path path;

private:
    std::filesystem::path previous;
};
