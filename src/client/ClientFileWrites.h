#pragma once
// How the client reads and writes whole files. A write never goes through a link planted in the data
// directory (only one its caller asks to follow) and never leaves a half-written file under the real
// name, nor, once the next start has tidied up, a temporary of one that was cut short; a read never waits on a FIFO or a
// device, never takes a directory's size for a file's, and never takes in more than its caller allows.
#include <cstddef>
#include <functional>
#include <sys/types.h>
#include <vector>

#include "core/String.h"

namespace ClientFileWrites
{
// What a replacement does about the file's mode and about a link standing at its name.
struct ReplaceRules
{
    // False: a new file gets the mode given less the umask, as open gives it, and a file replaced keeps
    // the permission bits it had, so that what the user set stays set. True: the file gets exactly the
    // mode given whatever the umask and the old file, for a file that holds secrets.
    bool exactMode = false;
    // False: a link at path is refused (ELOOP). True: the chain of links at path is followed (at most
    // MaxLinkHops of them, else ELOOP) and the file it ends in is replaced, its temporary made beside
    // it, so that a file kept elsewhere and linked in stays linked; a link to nothing makes that file.
    bool followLink = false;
};
constexpr int MaxLinkHops = 40;

// The name the chain of links at path ends in (path itself when no link stands there), each link's
// target taken from the folder the link is in, as the system does; whatever stands at that name, or
// nothing, is for the caller to look at. 0, or the errno of the failure (ELOOP past MaxLinkHops links).
int FollowLinks(const ByteString &path, ByteString &resolved);

// Writes what fill writes (to the descriptor it is given; false when it failed, with errno set) to a
// temporary file beside path under a name no other write uses (see IsTemporaryName), flushes it to
// the disk, renames it over path and flushes the directory. Only a regular file standing at path is
// replaced: a link there is neither written through nor replaced (ELOOP) unless the rules follow it,
// nor is a directory (EISDIR) or anything else (EINVAL). 0 on success, else the errno of the failure;
// the old file is then as it was and the temporary gone.
int ReplaceFile(const ByteString &path, mode_t mode, const std::function<bool(int)> &fill, ReplaceRules rules = {});
int ReplaceFile(const ByteString &path, mode_t mode, const char *data, size_t size, ReplaceRules rules = {});

// As ReplaceFile, but the file takes the name path only while nothing stands there, with exactly the
// mode given; false, leaving what stands there alone, otherwise.
bool PlaceNewFile(const ByteString &path, mode_t mode, const std::function<bool(int)> &fill);

// Makes path, which must not exist in any form (a link, a directory), with the mode less the umask,
// and writes the bytes. 0 on success, else the errno of the failure: EEXIST when something stands at
// path. A write that fails after the file was made removes that file, and only it.
int CreateNewFile(const ByteString &path, mode_t mode, const char *data, size_t size);

// Writes all bytes, going on after interruptions.
bool WriteAll(int fd, const char *data, size_t size);

// The whole of the regular file at path (a link to one is followed), read in one pass, when it holds
// at most maxBytes bytes. 0 on success, else the errno of the failure with data empty: ENOENT when
// nothing is there, EISDIR for a directory, EINVAL for a FIFO, socket or device, EFBIG for a file larger
// than maxBytes (also one that grows past it while it is read), ENOMEM when the memory is not there.
int ReadWholeFile(const ByteString &path, size_t maxBytes, std::vector<char> &data);

// Whether anything stands at path, a broken link included; nothing is opened to find out.
bool Exists(const ByteString &path);

// Whether name (a name in a folder, no slash) is one a write of this program gives its temporary
// file; pid is then the writer's process id.
bool IsTemporaryName(const ByteString &name, pid_t &pid);
// Removes from directory the temporaries of writes that were cut short (the writer killed between
// making and renaming its file): regular files of this user named as IsTemporaryName says whose
// writer's process is gone. A live writer's temporary, anything of another name and whatever is not a
// regular file are left alone; the directory is not entered through a link, nor are its subfolders,
// which are looked through too when subfolders is true. The number of files removed.
int RemoveStaleTemporaries(const ByteString &directory, bool subfolders = false);
// As RemoveStaleTemporaries in the folder of path, but only the temporaries of writes of path itself,
// for a folder that holds other programs' files too.
int RemoveStaleTemporariesOf(const ByteString &path);

// What went wrong, for the person at the screen: "<path>" followed by the cause.
ByteString ReadFailure(const ByteString &path, int error, size_t maxBytes);
ByteString WriteFailure(const ByteString &path, int error);
}
