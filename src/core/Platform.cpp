#include "core/Platform.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <system_error>
#include <thread>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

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

namespace
{
// posix_spawnp, unlike fork and execvp, tells the parent when the program could not be started, and it
// is safe in a program with threads.
ProgramRun Spawn(const std::vector<ByteString> &arguments, pid_t &child)
{
    ProgramRun run;
    std::vector<char *> argv;
    for (const ByteString &argument : arguments)
    {
        // An argument with a zero byte in it would reach the program cut short.
        if (argument.find('\0') != ByteString::npos)
        {
            run.startError = EINVAL;
            return run;
        }
        argv.push_back(const_cast<char *>(argument.c_str()));
    }
    if (argv.empty())
    {
        run.startError = EINVAL;
        return run;
    }
    argv.push_back(nullptr);
    run.startError = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    return run;
}

// False when the child cannot be waited for (someone else reaped it).
bool Reap(pid_t child, int &status)
{
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return true;
}
}

ProgramRun RunProgram(const std::vector<ByteString> &arguments)
{
    pid_t child;
    ProgramRun run = Spawn(arguments, child);
    int status;
    if (!run.Started() || !Reap(child, status))
        return run;
    run.waited = true;
    if (WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}

ProgramRun StartProgram(const std::vector<ByteString> &arguments)
{
    pid_t child;
    ProgramRun run = Spawn(arguments, child);
    if (!run.Started())
        return run;
    try
    {
        std::thread([child] {
            int status;
            Reap(child, status);
        }).detach();
    }
    catch (const std::system_error &)
    {
        // Without a thread the child stays a zombie until the program ends; it was started all the same.
    }
    return run;
}

ByteString DescribeFailure(const ByteString &command, const ProgramRun &run)
{
    ByteString text = "the command " + command;
    if (!run.Started())
    {
        text += " could not be run";
        // Not being on the search path is what the words above say already.
        const char *reason = strerrordesc_np(run.startError);
        if (run.startError != ENOENT && reason)
            text += ByteString(" (") + reason + ")";
        return text;
    }
    if (!run.waited)
        return ByteString();
    if (run.signal)
        return text + " was stopped by signal " + ByteString(std::to_string(run.signal));
    if (run.exitStatus)
        return text + " ended with status " + ByteString(std::to_string(run.exitStatus));
    return ByteString();
}

ByteString OpenLink(const ByteString &link)
{
    ProgramRun run = RunProgram({ "xdg-open", link });
    return run.Started() ? ByteString() : DescribeFailure("xdg-open", run);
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
