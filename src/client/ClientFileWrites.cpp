#include "ClientFileWrites.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <dirent.h>
#include <new>
#include <optional>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace
{
constexpr int createFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
// A temporary's name: at most this much of the target's name, the tag, then the writer's numbers.
constexpr size_t keptNameLength = 120;
const char *const temporaryTag = ".tmp.";

struct Descriptor
{
    int fd;
    explicit Descriptor(int fd_) : fd(fd_) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

ByteString DirectoryOf(const ByteString &path)
{
    size_t slash = path.rfind('/');
    if (slash == ByteString::npos)
        return ".";
    return slash == 0 ? ByteString("/") : path.substr(0, slash);
}

// What a temporary's name keeps of path's file name.
ByteString KeptName(const ByteString &path)
{
    size_t slash = path.rfind('/');
    size_t start = slash == ByteString::npos ? 0 : slash + 1;
    return path.substr(start, std::min(path.size() - start, keptNameLength));
}

// A name beside path that no other write uses, in this process or another one on the same directory:
// a fixed name would be taken away from one writer by the next. The target's own name is kept short
// enough that the whole stays a valid file name. The writer's process id in it tells the next start
// whether the write can still be going on (IsTemporaryName reads the name back).
ByteString TemporaryName(const ByteString &path)
{
    static std::atomic<unsigned long> writes{0};
    unsigned noise = 0;
    if (getrandom(&noise, sizeof noise, GRND_NONBLOCK) != ssize_t(sizeof noise))
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        noise = unsigned(now.tv_nsec);
    }
    char suffix[96];
    std::snprintf(suffix, sizeof suffix, "%s%ld.%lu.%08x", temporaryTag, long(getpid()), writes.fetch_add(1), noise);
    size_t slash = path.rfind('/');
    return path.substr(0, slash == ByteString::npos ? 0 : slash + 1) + KeptName(path) + suffix;
}

// 0 when path may be replaced: nothing stands there (oldMode empty), or a regular file does, whose
// permission bits go to oldMode.
int CheckTarget(const ByteString &path, std::optional<mode_t> &oldMode)
{
    oldMode.reset();
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(info.st_mode))
        return ELOOP;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return EINVAL;
    oldMode = info.st_mode & 07777;
    return 0;
}

// Makes and fills a temporary file beside path, flushed and closed: 0 and its name, or the errno of the
// failure with nothing left behind. The file is made with createMode less the umask, and then given
// exactly setMode when there is one.
int WriteTemporary(const ByteString &path, mode_t createMode, std::optional<mode_t> setMode,
                   const std::function<bool(int)> &fill, ByteString &temporary)
{
    int fd = -1;
    // A name already taken was left there by a write that was cut short, or planted: another name is
    // tried, and what stands there is not touched.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
    {
        temporary = TemporaryName(path);
        fd = open(temporary.c_str(), createFlags, createMode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return errno;
    int error = 0;
    // Set before a byte is written, so that no reader the final mode shuts out sees them.
    if (setMode && fchmod(fd, *setMode) != 0)
        error = errno;
    if (!error)
    {
        errno = 0;
        if (!fill(fd))
            error = errno ? errno : EIO;
    }
    if (!error && fsync(fd) != 0)
        error = errno;
    // A full disk may show only at the close.
    if (close(fd) != 0 && !error)
        error = errno;
    if (error)
        unlink(temporary.c_str());
    return error;
}

bool AllOf(const ByteString &text, size_t start, size_t end, bool (*allowed)(char))
{
    if (start >= end)
        return false;
    for (size_t at = start; at < end; ++at)
        if (!allowed(text[at]))
            return false;
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLowerHex(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f');
}

// Whether the process can still be writing: only a process that is certainly gone lets its files go.
// One of another user answers EPERM, and counts as there.
bool ProcessIsGone(pid_t pid)
{
    return kill(pid, 0) != 0 && errno == ESRCH;
}

// The folder is opened by name inside its parent's descriptor and never through a link, so that a
// folder swapped for a link while this runs takes the removal nowhere else.
int RemoveStaleIn(int parent, const char *name, bool subfolders, const ByteString &onlyOf)
{
    int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return 0;
    DIR *listing = fdopendir(folder);
    if (!listing)
    {
        close(folder);
        return 0;
    }
    int removed = 0;
    std::vector<ByteString> inner;
    const uid_t self = geteuid();
    while (dirent *entry = readdir(listing))
    {
        const ByteString entryName = entry->d_name;
        if (entryName == "." || entryName == "..")
            continue;
        // The name first: a folder of saves, stamps or frames holds thousands of files, and only a
        // temporary's name (or, where subfolders are looked through, a folder) is worth a look at the disk.
        pid_t writer = 0;
        const bool temporary = (onlyOf.empty() || entryName.compare(0, onlyOf.size(), onlyOf) == 0) &&
                               ClientFileWrites::IsTemporaryName(entryName, writer);
        if (!temporary && !subfolders)
            continue;
        struct stat info;
        if (fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
        {
            if (subfolders)
                inner.push_back(entryName);
            continue;
        }
        if (temporary && S_ISREG(info.st_mode) && info.st_uid == self && ProcessIsGone(writer) &&
            unlinkat(folder, entry->d_name, 0) == 0)
            ++removed;
    }
    for (const ByteString &innerName : inner)
        removed += RemoveStaleIn(folder, innerName.c_str(), false, onlyOf);
    closedir(listing);
    return removed;
}

// The rename is on the disk only once the directory is: without this a crash could bring back the old
// file, or none.
void SyncDirectory(const ByteString &path)
{
    int fd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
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
        if (wrote == 0)
            errno = ENOSPC;
        if (wrote <= 0)
            return false;
        done += size_t(wrote);
    }
    return true;
}

int FollowLinks(const ByteString &path, ByteString &resolved)
{
    resolved = path;
    for (int hop = 0;; ++hop)
    {
        struct stat info;
        if (lstat(resolved.c_str(), &info) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode))
            return 0;
        if (hop == MaxLinkHops)
            return ELOOP;
        char target[4096];
        ssize_t length = readlink(resolved.c_str(), target, sizeof target);
        if (length < 0)
            return errno;
        if (size_t(length) == sizeof target)
            return ENAMETOOLONG;
        if (length == 0)
            return ENOENT;
        const ByteString next(target, size_t(length));
        const size_t slash = resolved.rfind('/');
        // A relative target is taken from the link's own folder: the part of its name up to the slash.
        resolved = next[0] == '/' || slash == ByteString::npos ? next : resolved.substr(0, slash + 1) + next;
    }
}

int ReplaceFile(const ByteString &path, mode_t mode, const std::function<bool(int)> &fill, ReplaceRules rules)
{
    ByteString target = path;
    if (rules.followLink)
        if (int error = FollowLinks(path, target))
            return error;
    // Looked at before anything is written, so that a refused target costs no temporary file. A link
    // planted after this look is replaced by the rename, never written through.
    std::optional<mode_t> oldMode;
    if (int refused = CheckTarget(target, oldMode))
        return refused;
    const std::optional<mode_t> setMode = rules.exactMode ? mode : oldMode;
    ByteString temporary;
    if (int error = WriteTemporary(target, mode, setMode, fill, temporary))
        return error;
    if (rename(temporary.c_str(), target.c_str()) != 0)
    {
        int error = errno;
        unlink(temporary.c_str());
        return error;
    }
    SyncDirectory(target);
    return 0;
}

int ReplaceFile(const ByteString &path, mode_t mode, const char *data, size_t size, ReplaceRules rules)
{
    return ReplaceFile(path, mode, [data, size](int fd) { return WriteAll(fd, data, size); }, rules);
}

bool PlaceNewFile(const ByteString &path, mode_t mode, const std::function<bool(int)> &fill)
{
    ByteString temporary;
    if (WriteTemporary(path, mode, mode, fill, temporary))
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
    if (placed)
        SyncDirectory(path);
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
    if (!error && fsync(fd) != 0)
        error = errno;
    // A full disk may show only at the close.
    if (close(fd) != 0 && !error)
        error = errno;
    if (error)
        unlink(path.c_str());
    return error;
}

int ReadWholeFile(const ByteString &path, size_t maxBytes, std::vector<char> &data)
{
    data.clear();
    // Without O_NONBLOCK the open of a FIFO waits for a writer that may never come.
    Descriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0)
        return errno;
    struct stat info;
    if (fstat(file.fd, &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return EINVAL;
    if (info.st_size < 0 || uintmax_t(info.st_size) > maxBytes)
        return EFBIG;
    // One byte past the cap is as far as a read ever goes: enough to see a file that grew past it.
    const size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    try
    {
        std::vector<char> bytes(size_t(info.st_size));
        size_t done = 0;
        for (;;)
        {
            if (done == bytes.size())
            {
                // Full as far as the size said: the file may have grown since, so look on.
                if (done >= limit)
                    break;
                bytes.resize(std::min(limit, std::max<size_t>(done * 2, 4096)));
            }
            ssize_t got = read(file.fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return errno;
            if (got == 0)
                break;
            done += size_t(got);
        }
        if (done > maxBytes)
            return EFBIG;
        bytes.resize(done);
        data = std::move(bytes);
    }
    catch (const std::bad_alloc &)
    {
        return ENOMEM;
    }
    return 0;
}

bool Exists(const ByteString &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool IsTemporaryName(const ByteString &name, pid_t &pid)
{
    // "<name>.tmp.<pid>.<count>.<8 hex digits>", as TemporaryName makes it, read from the end.
    constexpr size_t noiseDigits = 8;
    if (name.find('/') != ByteString::npos || name.size() < noiseDigits + 1)
        return false;
    const size_t noise = name.size() - noiseDigits;
    if (name[noise - 1] != '.' || !AllOf(name, noise, name.size(), IsLowerHex))
        return false;
    const size_t countEnd = noise - 1;
    const size_t countDot = name.rfind('.', countEnd - 1);
    if (countDot == ByteString::npos || !AllOf(name, countDot + 1, countEnd, IsDigit))
        return false;
    const size_t pidDot = countDot ? name.rfind('.', countDot - 1) : ByteString::npos;
    if (pidDot == ByteString::npos || !AllOf(name, pidDot + 1, countDot, IsDigit))
        return false;
    // The tag ends with the dot before the process id, and a name of its own stands before the tag.
    const size_t tagLength = std::char_traits<char>::length(temporaryTag);
    if (pidDot + 1 <= tagLength || name.compare(pidDot + 1 - tagLength, tagLength, temporaryTag) != 0)
        return false;
    // The numbers as the writer printed them, without leading zeros.
    if ((name[pidDot + 1] == '0') || (name[countDot + 1] == '0' && countEnd - countDot > 2))
        return false;
    if (countDot - pidDot - 1 > 9)
        return false; // more than any process id
    pid = pid_t(std::stol(std::string(name.substr(pidDot + 1, countDot - pidDot - 1))));
    return pid > 0;
}

int RemoveStaleTemporaries(const ByteString &directory, bool subfolders)
{
    return RemoveStaleIn(AT_FDCWD, directory.c_str(), subfolders, "");
}

int RemoveStaleTemporariesOf(const ByteString &path)
{
    // The start of every temporary's name a write of path makes (see TemporaryName).
    return RemoveStaleIn(AT_FDCWD, DirectoryOf(path).c_str(), false, KeptName(path) + temporaryTag);
}

ByteString ReadFailure(const ByteString &path, int error, size_t maxBytes)
{
    ByteString text = "\"" + path + "\" ";
    switch (error)
    {
    case ENOENT:
        return text + "does not exist";
    case EISDIR:
        return text + "is a directory, not a file";
    case EINVAL:
        return text + "is not a regular file";
    case EFBIG:
        return text + "is too large to be read (larger than " + ByteString(std::to_string(maxBytes)) + " bytes)";
    case ENOMEM:
        return text + "could not be read: not enough memory";
    default:
        return text + "could not be read: " + std::strerror(error);
    }
}

ByteString WriteFailure(const ByteString &path, int error)
{
    ByteString text = "\"" + path + "\" ";
    switch (error)
    {
    case ELOOP:
        return text + "is a symbolic link, which is not written through";
    case EISDIR:
        return text + "is a directory, not a file";
    case EINVAL:
        return text + "is not a regular file and is not replaced";
    case ENOSPC:
    case EDQUOT:
        return text + "could not be written: the disk is full (" + std::strerror(error) + ")";
    case EACCES:
    case EPERM:
    case EROFS:
        return text + "could not be written: no permission to write there (" + std::strerror(error) + ")";
    default:
        return text + "could not be written: " + std::strerror(error);
    }
}
}
