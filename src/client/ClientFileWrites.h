#pragma once
// How the client writes its own files in the data directory: never through a link planted there, and
// never leaving a half-written file under the real name.
#include <cstddef>
#include <functional>
#include <sys/types.h>

#include "core/String.h"

namespace ClientFileWrites
{
// Writes what fill writes (to the descriptor it is given; false when it failed) to path + ".tmp", made
// here and nowhere else (no link followed) with the given mode, flushes it to the disk and renames it
// over path. A failed write leaves the old file whole.
bool ReplaceFile(const ByteString &path, mode_t mode, const std::function<bool(int)> &fill);
bool ReplaceFile(const ByteString &path, mode_t mode, const char *data, size_t size);

// As ReplaceFile, but the file takes the name path only while nothing stands there; false, leaving
// what stands there alone, otherwise.
bool PlaceNewFile(const ByteString &path, mode_t mode, const std::function<bool(int)> &fill);

// Makes path, which must not exist in any form (a link, a directory), and writes the bytes. 0 on
// success, else the errno of the failure: EEXIST when something stands at path. A write that fails
// after the file was made removes that file, and only it.
int CreateNewFile(const ByteString &path, mode_t mode, const char *data, size_t size);

// Writes all bytes, going on after interruptions.
bool WriteAll(int fd, const char *data, size_t size);
}
