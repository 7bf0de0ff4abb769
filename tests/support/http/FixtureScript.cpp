/*
 * Starts a python3 child joined by two pipes: one feeds its standard input and stays open while it
 * should run, the other brings back the line with its port. The constructor returns only after
 * reading a positive port; otherwise it cleans up through Stop and throws. Stop resets what it
 * releases, so a second call does nothing.
 */
#include "support/http/FixtureScript.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

FixtureScript::FixtureScript(const std::string &name, const std::vector<std::string> &arguments)
{
    int in[2], out[2];
    if (pipe(in) || pipe(out))
        throw std::runtime_error("cannot make pipes for the fixture server");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // If the child kept its own copy of this write end, it would never see its standard input
    // close.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string script = SABLIX_FIXTURES "/" + name;
    std::vector<std::string> words = arguments;
    std::vector<char *> argv{const_cast<char *>("python3"), script.data()};
    // argv holds pointers into words and script, so neither may change before the spawn.
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int failed = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // While the parent held this end, a child that died early would not show up as end of file
    // below.
    close(out[1]);
    stdinWrite = in[1];
    if (failed)
    {
        close(out[0]);
        // No child exists here, so Stop must find no pid to signal.
        pid = -1;
        Stop();
        throw std::runtime_error("cannot start python3 for the fixture server " + name);
    }
    std::string line;
    pollfd ready{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&ready, 1, 20000) > 0)
    {
        char buffer[64];
        ssize_t got = read(out[0], buffer, sizeof(buffer));
        if (got <= 0)
            break;
        line.append(buffer, size_t(got));
    }
    close(out[0]);
    port = std::atoi(line.c_str());
    if (port <= 0)
    {
        Stop();
        throw std::runtime_error("the fixture server " + name + " did not report its port");
    }
}

FixtureScript::~FixtureScript()
{
    Stop();
}

void FixtureScript::Stop()
{
    if (stdinWrite >= 0)
        close(stdinWrite);
    stdinWrite = -1;
    if (pid > 0)
    {
        kill(pid, SIGTERM);
        int status;
        // A signal may interrupt the wait; trying again makes sure the child is reaped.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
    }
    pid = -1;
}
