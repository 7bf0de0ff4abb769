#pragma once
// A fixture server script of tests/fixtures run by python3 on 127.0.0.1: started with the given
// arguments, it prints the port it listens on as its first line and ends when its standard input
// closes or it is sent SIGTERM, which the destructor does.
#include <string>
#include <sys/types.h>
#include <vector>

class FixtureScript
{
public:
    // The script's file name in tests/fixtures; throws when it cannot be started or reports no port.
    FixtureScript(const std::string &name, const std::vector<std::string> &arguments);
    ~FixtureScript();
    FixtureScript(const FixtureScript &) = delete;
    FixtureScript &operator=(const FixtureScript &) = delete;

    int Port() const { return port; }

private:
    void Stop();

    pid_t pid = -1;
    int stdinWrite = -1;
    int port = 0;
};
