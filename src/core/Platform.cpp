#include "core/Platform.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Platform
{
ByteString ExecutableName()
{
    // readlink does not say whether it cut the path short, so grow the buffer until the path leaves at
    // least one zero byte behind it.
    std::vector<char> buffer(64, 0);
    ssize_t length;
    for (;;)
    {
        length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < ssize_t(buffer.size()) - 1)
            break;
        buffer.assign(buffer.size() * 2, 0);
    }
    if (length <= 0)
        return ByteString();
    return ByteString(buffer.data(), size_t(length));
}

void Restart()
{
    ByteString path = ExecutableName();
    if (!path.empty())
        execl(path.c_str(), "sablix", static_cast<char *>(nullptr));
    std::exit(-1);
}

void OpenLink(const ByteString &link)
{
    if (link.find('\0') != ByteString::npos)
        return;
    // Everything the child needs is prepared before fork: between fork and exec only async-signal-safe
    // calls are allowed in a program with threads.
    const char *program = "xdg-open";
    char *const arguments[] = { const_cast<char *>(program), const_cast<char *>(link.c_str()), nullptr };
    pid_t child = fork();
    if (child < 0)
        return;
    if (child == 0)
    {
        execvp(program, arguments);
        _exit(127);
    }
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
}

void SleepMilliseconds(int milliseconds)
{
    timespec duration;
    duration.tv_sec = milliseconds / 1000;
    duration.tv_nsec = long(milliseconds % 1000) * 1000000L;
    nanosleep(&duration, nullptr);
}

int MonotonicMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Unsigned arithmetic wraps where signed arithmetic would overflow; the conversion back keeps the
    // low 32 bits.
    uint32_t milliseconds = uint32_t(now.tv_sec) * 1000U + uint32_t(now.tv_nsec / 1000000);
    return int32_t(milliseconds);
}
}
