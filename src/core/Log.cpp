/*
 * Passes each message to the installed hook, or to the default writer when there is none. One
 * mutex guards the hook and stays locked while a message is delivered, so a hook must neither log
 * nor call SetLogHook.
 */
#include "core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace
{
struct LogState
{
    std::mutex mutex;
    LogHook hook;
};

LogState &State()
{
    // Built on first use, so that logging from another file's static initialisation is safe.
    static LogState state;
    return state;
}

void WriteDefault(LogStream stream, std::string_view message)
{
    std::FILE *file = stream == LogStream::Output ? stdout : stderr;
    std::fwrite(message.data(), 1, message.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
}
}

void Log(LogStream stream, std::string_view message)
{
    LogState &state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.hook)
        state.hook(stream, message);
    else
        WriteDefault(stream, message);
}

void LogFormatted(LogStream stream, const char *format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list copy;
    // Measuring uses up an argument list, so the first pass works on a copy and the second on the
    // original.
    va_copy(copy, arguments);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message;
    if (length > 0)
    {
        // One extra byte for the terminator that vsnprintf writes, cut off again afterwards.
        message.resize(size_t(length) + 1);
        std::vsnprintf(message.data(), message.size(), format, arguments);
        message.resize(size_t(length));
    }
    va_end(arguments);
    if (!message.empty() && message.back() == '\n')
        message.pop_back();
    Log(stream, message);
}

LogHook SetLogHook(LogHook hook)
{
    LogState &state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The lock waits for a delivery in progress, so the replaced hook is no longer running through
    // Log once this returns.
    std::swap(state.hook, hook);
    return hook;
}

LogCapture::LogCapture()
{
    // The hook keeps a pointer to this object, so nested captures must end in reverse order.
    previous = SetLogHook([this](LogStream stream, std::string_view message) {
        std::lock_guard<std::mutex> lock(mutex);
        messages.emplace_back(stream, std::string(message));
    });
}

LogCapture::~LogCapture()
{
    SetLogHook(std::move(previous));
}

std::string LogCapture::Text(LogStream stream) const
{
    std::lock_guard<std::mutex> lock(mutex);
    std::string text;
    for (const auto &[from, message] : messages)
        if (from == stream)
            text += message + "\n";
    return text;
}
