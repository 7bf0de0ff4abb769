#pragma once
// The operating-system services the rest of the program reaches through one place. Linux only.
#include "core/String.h"

#include <vector>

namespace Platform
{
// Absolute path of the running executable; empty when it cannot be read.
ByteString ExecutableName();
// Replaces the process with a fresh start of the executable (program name "sablix", no arguments);
// ends the process with status -1 when that is impossible. Does not return.
[[noreturn]] void Restart();

// How a child program fared. Programs are found on the search path and get their arguments as they are,
// each one argument, never through a shell.
struct ProgramRun
{
    // The errno of the start when the program could not be started (not found, not executable, an
    // argument holding a zero byte); 0 when it was.
    int startError = 0;
    // Whether the caller waited for it; only then is its end below known.
    bool waited = false;
    // Its exit status when it ended by itself, or the signal that ended it.
    int exitStatus = 0;
    int signal = 0;

    bool Started() const { return startError == 0; }
    bool Succeeded() const { return startError == 0 && waited && signal == 0 && exitStatus == 0; }
};
// Runs the program (arguments[0]) and waits for it to end.
ProgramRun RunProgram(const std::vector<ByteString> &arguments);
// Starts the program and returns at once; the child is reaped in the background.
ProgramRun StartProgram(const std::vector<ByteString> &arguments);
// Why a run failed, in words for the user, naming the command as given ("the command xdg-mime could not
// be run", "the command xdg-mime default ended with status 3"); empty when it did not fail.
ByteString DescribeFailure(const ByteString &command, const ProgramRun &run);

// Opens the link with the desktop's handler: runs xdg-open with the link as its one argument and waits
// for it to end. What the handler made of the link is not known; the result says why xdg-open itself
// could not be run (DescribeFailure), and is empty when it ran.
ByteString OpenLink(const ByteString &link);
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
