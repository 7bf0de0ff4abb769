#include "ClientFileWrites.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int createFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// The temporary file of a replace, flushed and closed; false (with the file removed) when anything failed.
bool WriteTemporary(const ByteString &temporary, mode_t mode, const std::function<bool(int)> &fill)
{
    int fd = open(temporary.c_str(), createFlags, mode);
    if (fd < 0 && errno == EEXIST)
    {
        // Left behind by a write that was cut short; unlink removes a link itself, never its target.
        unlink(temporary.c_str());
        fd = open(temporary.c_str(), createFlags, mode);
    }
    if (fd < 0)
        return false;
    // The umask may have taken bits away; the mode asked for is the one the file gets.
    bool good = fchmod(fd, mode) == 0;
    good = good && fill(fd);
    good = good && fsync(fd) == 0;
    good = close(fd) == 0 && good;
    if (!good)
        unlink(temporary.c_str());
    return good;
}
}

namespace ClientFileWrites
{
bool WriteAll(int fd, const char *data, size_t size)
{
    for (size_t done = 0; done < size;)
    {
        ssize_t wrote = write(fd, data + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += size_t(wrote);
    }
    return true;
}

bool ReplaceFile(const ByteString &path, mode_t mode, const std::function<bool(int)> &fill)
{
    ByteString temporary = path + ".tmp";
    if (!WriteTemporary(temporary, mode, fill))
        return false;
    if (rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

bool ReplaceFile(const ByteString &path, mode_t mode, const char *data, size_t size)
{
    return ReplaceFile(path, mode, [data, size](int fd) { return WriteAll(fd, data, size); });
}

bool PlaceNewFile(const ByteString &path, mode_t mode, const std::function<bool(int)> &fill)
{
    ByteString temporary = path + ".tmp";
    if (!WriteTemporary(temporary, mode, fill))
        return false;
    // A second name for the finished file: unlike a rename, it never takes the place of what is there.
    bool placed = link(temporary.c_str(), path.c_str()) == 0;
    if (!placed && errno != EEXIST)
    {
        // A file system without hard links: a rename after a look, which only a writer racing this one
        // could defeat.
        struct stat info;
        placed = lstat(path.c_str(), &info) != 0 && errno == ENOENT && rename(temporary.c_str(), path.c_str()) == 0;
    }
    unlink(temporary.c_str());
    return placed;
}

int CreateNewFile(const ByteString &path, mode_t mode, const char *data, size_t size)
{
    int fd = open(path.c_str(), createFlags, mode);
    if (fd < 0)
        return errno;
    int error = 0;
    if (!WriteAll(fd, data, size))
        error = errno ? errno : EIO;
    // A full disk may show only at the close.
    if (close(fd) != 0 && !error)
        error = errno;
    if (error)
        unlink(path.c_str());
    return error;
}
}
