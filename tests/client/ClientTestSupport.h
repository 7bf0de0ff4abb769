/*
 * Moves the whole process into a fresh directory while an object lives, so that code opening files
 * by relative name works inside it. The working directory is shared by the process, so objects
 * that overlap must end in the reverse order of their making. The static helpers take names
 * relative to whatever directory is current, or absolute ones.
 */
#pragma once
// A private, empty working directory for the client's files, entered for the test and removed after it,
// so that no test reads or writes the user's own data.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class DataDirectory
{
public:
    DataDirectory()
    {
        // A writable array, because mkdtemp puts the final name in place of the X's.
        char pattern[] = "/tmp/sablix-client-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("cannot make a data directory");
        path = pattern;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    ~DataDirectory()
    {
        std::error_code ignored;
        // Leaves the directory before deleting it, and drops errors because a destructor must not
        // throw.
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    DataDirectory(const DataDirectory &) = delete;
    DataDirectory &operator=(const DataDirectory &) = delete;

    static std::string Read(const std::string &name)
    {
        std::ifstream in(name, std::ios::binary);
        std::string bytes;
        char chunk[4096];
        // The last, short read fails but still delivers bytes: 5000 bytes come as 4096 and then
        // 904. A missing file reads as an empty string.
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
            bytes.append(chunk, size_t(in.gcount()));
        return bytes;
    }
    static void Write(const std::string &name, const std::string &bytes)
    {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static unsigned Mode(const std::string &name)
    {
        struct stat info;
        // Keeps the permission, set-id and sticky bits; 0 also stands for a file that is not
        // there.
        return stat(name.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
    }

    std::filesystem::path path;

private:
    std::filesystem::path previous;
};
