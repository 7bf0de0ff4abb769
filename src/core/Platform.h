#pragma once
// The operating-system services the rest of the program reaches through one place. Linux only.
#include "core/String.h"

namespace Platform
{
// Absolute path of the running executable; empty when it cannot be read.
ByteString ExecutableName();
// Replaces the process with a fresh start of the executable (program name "sablix", no arguments);
// ends the process with status -1 when that is impossible. Does not return.
[[noreturn]] void Restart();
// Opens the link with the desktop's handler: runs xdg-open (found on the search path) with the link as
// its one argument, without a shell, and waits for it to end. Failures go unnoticed; a link holding a
// zero byte cannot be passed as an argument and is not opened.
void OpenLink(const ByteString &link);
// One nanosleep of about that time; a negative count returns at once, a signal cuts the sleep short.
void SleepMilliseconds(int milliseconds);
// Milliseconds of the monotonic clock, wrapping in 32 bits after about 24.8 days: use differences of two
// readings, taken in 32 bits (int32_t(b - a) computed unsigned).
int MonotonicMilliseconds();

// Self-update (PlatformUpdate.cpp).
// Writes the program into a fresh file beside the running executable, makes it executable and renames
// it over the executable, then replaces the process with it (program name "sablix-update", no further
// arguments). 1 when nothing was replaced; 0 when the executable was replaced but could not be started;
// does not return when the new program starts.
int InstallUpdate(const char *data, size_t length);
// The replacing half of InstallUpdate for any path: false, with nothing left behind and the file at path
// untouched, when the program could not be written and moved into place.
bool ReplaceExecutable(const ByteString &path, const char *data, size_t length);
// Completes a self-update at the first start after it; nothing is left to do on Linux. Returns 0.
int FinishUpdate();
// Tidies up after a failed install; nothing is left to do on Linux.
void CleanUpUpdate();
}
