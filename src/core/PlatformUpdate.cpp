#include "core/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform
{
namespace
{
bool WriteAll(int fd, const char *data, size_t length)
{
    while (length > 0)
    {
        ssize_t written = write(fd, data, length);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
            return false;
        data += written;
        length -= size_t(written);
    }
    return true;
}

// So that the rename is on the disk as well as the file's bytes; a folder that cannot be opened or
// synced leaves the rename done all the same.
void SyncFolderOf(const ByteString &path)
{
    size_t slash = path.rfind('/');
    ByteString folder = slash == ByteString::npos ? ByteString(".") : slash == 0 ? ByteString("/") : path.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}
}

bool ReplaceExecutable(const ByteString &path, const char *data, size_t length)
{
    if (path.empty() || path.find('\0') != ByteString::npos)
        return false;
    // A fresh file of a name nobody can have planted: mkstemp creates it exclusively, so neither a symbolic
    // link nor a file of someone else waiting at a fixed name is followed or reused.
    ByteString pattern = path + "-update.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, data, length) && fsync(fd) == 0 && fchmod(fd, 0755) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(name.data(), path.c_str()) == 0;
    if (!ok)
    {
        unlink(name.data());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

int InstallUpdate(const char *data, size_t length)
{
    ByteString path = ExecutableName();
    if (!ReplaceExecutable(path, data, length))
        return 1;
    char programName[] = "sablix-update";
    char *const arguments[] = { programName, nullptr };
    execv(path.c_str(), arguments);
    // The new program is in place but did not start; the next start runs it.
    return 0;
}

int FinishUpdate()
{
    return 0;
}

void CleanUpUpdate() {}
}
