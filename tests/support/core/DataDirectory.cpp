/*
 * Makes a fresh temporary folder and moves the process into it for the object's lifetime, then
 * moves back and deletes it. The static helpers resolve relative names against the current
 * directory, so they reach that folder only while the process stays in it. The working directory
 * belongs to the whole process, so overlapping objects must end in reverse order of their making.
 */
#include "support/core/DataDirectory.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

DataDirectory::DataDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "sablix-data-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards pattern holds the real folder name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a data directory");
    path = pattern;
    previous = std::filesystem::current_path();
    std::filesystem::current_path(path);
}

DataDirectory::~DataDirectory()
{
    // A test may have left the directory or removed it; neither may throw from here.
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(path, ignored);
}

std::string DataDirectory::Read(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    std::string bytes;
    char chunk[4096];
    // The last read usually falls short and fails, yet gcount still reports its bytes: a 5000-byte
    // file comes as 4096, then 904.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.append(chunk, size_t(in.gcount()));
    return bytes;
}

void DataDirectory::Write(const std::string &name, const std::string &bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

unsigned DataDirectory::Mode(const std::string &name)
{
    struct stat info;
    return stat(name.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
}

std::vector<std::string> DataDirectory::Names(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<char> DataDirectory::Bytes(const std::string &text)
{
    return std::vector<char>(text.begin(), text.end());
}
