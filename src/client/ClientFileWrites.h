#pragma once
// How the client reads and writes whole files. A write never goes through a link planted in the data
// directory and never leaves a half-written file under the real name; a read never waits on a FIFO or a
// device, never takes a directory's size for a file's, and never takes in more than its caller allows.
#include <cstddef>
#include <functional>
#include <sys/types.h>
#include <vector>

#include "core/String.h"

namespace ClientFileWrites
{
// Writes what fill writes (to the descriptor it is given; false when it failed, with errno set) to a
// temporary file beside path under a name no other write uses, made here with the given mode, flushes it
// to the disk, renames it over path and flushes the directory. Only a regular file standing at path is
// replaced: a link there is neither written through nor replaced (ELOOP), nor is a directory (EISDIR) or
// anything else (EINVAL). 0 on success, else the errno of the failure; the old file is then as it was and
// the temporary gone.
int ReplaceFile(const ByteString &path, mode_t mode, const std::function<bool(int)> &fill);
int ReplaceFile(const ByteString &path, mode_t mode, const char *data, size_t size);

// As ReplaceFile, but the file takes the name path only while nothing stands there; false, leaving
// what stands there alone, otherwise.
bool PlaceNewFile(const ByteString &path, mode_t mode, const std::function<bool(int)> &fill);

// Makes path, which must not exist in any form (a link, a directory), and writes the bytes. 0 on
// success, else the errno of the failure: EEXIST when something stands at path. A write that fails
// after the file was made removes that file, and only it.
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

// What went wrong, for the person at the screen: "<path>" followed by the cause.
ByteString ReadFailure(const ByteString &path, int error, size_t maxBytes);
ByteString WriteFailure(const ByteString &path, int error);
}
