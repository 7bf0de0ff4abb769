#pragma once
// The one way library code says something that is not an error to throw: a file skipped, a part of a
// save read around, a console line. Each message goes to a hook the program may replace (tests install
// one to read or silence them); the default writes it and a line end to standard output or standard
// error, as its stream says. Any thread may log: the hook runs under a lock, one message at a time, so it
// must not log itself.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class LogStream
{
    Output, // standard output by default: what the program reports as its own output
    Error,  // standard error by default: diagnostics
};

// Receives a message without its line end.
using LogHook = std::function<void(LogStream stream, std::string_view message)>;

void Log(LogStream stream, std::string_view message);
// The message made as printf makes it; a trailing line end is dropped (the hook adds its own).
void LogFormatted(LogStream stream, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Installs the hook and returns the one it replaces; an empty hook brings the default back.
LogHook SetLogHook(LogHook hook);

// Gathers every message while it lives, so that nothing reaches the streams, and puts the hook it found
// back when it goes. For tests.
class LogCapture
{
public:
    LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;
    ~LogCapture();

    // The messages of one stream so far, each followed by a line end, as the default would have written them.
    std::string Text(LogStream stream) const;

private:
    mutable std::mutex mutex;
    std::vector<std::pair<LogStream, std::string>> messages;
    LogHook previous;
};
