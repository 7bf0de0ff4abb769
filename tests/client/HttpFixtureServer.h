/*
 * Runs a Python HTTP server as a child process for as long as the object lives and gives tests its
 * address and the requests it logged. The constructor makes a temporary log folder, starts the
 * child with pipes as its standard input and output, and reads the port from the child's first
 * line. The child writes each request to a file in that folder, and Requests reads those files
 * afresh on every call. The destructor stops the child before it removes the folder.
 */
#pragma once
// Starts tests/fixtures/http_server.py on 127.0.0.1 and an ephemeral port, and reads back the raw bytes
// of every request it received. Needs SABLIX_FIXTURES (the fixtures folder) to be defined.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

class HttpFixtureServer
{
public:
    // One logged request. Requests with the same connection number came over the same connection,
    // which is how tests tell that one was reused.
    struct Recorded
    {
        int connection;
        std::string bytes;
    };

    HttpFixtureServer()
    {
        char pattern[] = "/tmp/sablix-http-XXXXXX";
        // mkdtemp replaces the six X in place, so the array holds the real folder name afterwards.
        if (!mkdtemp(pattern))
            throw std::runtime_error("cannot make the request log folder");
        logDir = pattern;
        int in[2], out[2];
        if (pipe(in) || pipe(out))
            throw std::runtime_error("cannot make pipes for the fixture server");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // The child must not keep its own copies of the parent's ends: with a copy of the write
        // end open, its standard input would never reach end of file.
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string script = SABLIX_FIXTURES "/http_server.py";
        std::vector<char *> argv{const_cast<char *>("python3"), script.data(), logDir.data(), nullptr};
        int failed = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent drops the child's ends. With out[1] still open here, the read below would not
        // see end of file if the child exits before it reports a port.
        close(in[0]);
        close(out[1]);
        stdinWrite = in[1];
        if (failed)
        {
            close(out[0]);
            throw std::runtime_error("cannot start python3 for the fixture server");
        }
        std::string line;
        pollfd ready{out[0], POLLIN, 0};
        // The line may arrive in pieces, so reading goes on until a line break. The limit of 20000
        // ms holds for each wait, not for all of them together.
        while (line.find('\n') == std::string::npos && poll(&ready, 1, 20000) > 0)
        {
            char buffer[64];
            ssize_t got = read(out[0], buffer, sizeof(buffer));
            if (got <= 0)
                break;
            line.append(buffer, size_t(got));
        }
        close(out[0]);
        // An empty or non-numeric line gives 0, which the next check treats as no port.
        port = std::atoi(line.c_str());
        if (port <= 0)
        {
            // A destructor does not run for an object whose constructor throws, so the child has
            // to be stopped here.
            Stop();
            throw std::runtime_error("the fixture server did not report its port");
        }
    }

    ~HttpFixtureServer()
    {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(logDir, ignored);
    }

    HttpFixtureServer(const HttpFixtureServer &) = delete;
    HttpFixtureServer &operator=(const HttpFixtureServer &) = delete;

    int Port() const { return port; }
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(port); }
    std::string Url(const std::string &path) const { return "http://" + HostPort() + path; }

    // Every request received so far, in arrival order.
    std::vector<Recorded> Requests() const
    {
        std::vector<std::filesystem::path> files;
        for (auto &entry : std::filesystem::directory_iterator(logDir))
            if (entry.path().extension() == ".req")
                files.push_back(entry.path());
        // A directory is listed in no particular order; sorting by file name is what puts the
        // requests in order.
        std::sort(files.begin(), files.end());
        std::vector<Recorded> requests;
        for (auto &file : files)
        {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream content;
            content << in.rdbuf();
            std::string bytes = content.str();
            std::string name = file.filename().string();
            // The connection number follows "-c" in the file name: "-c2.req" gives 2, since atoi
            // stops at the dot.
            requests.push_back({std::atoi(name.c_str() + name.find("-c") + 2), bytes});
        }
        return requests;
    }

    // Empties the log while the server keeps running, so a test can look at the requests of one
    // step alone.
    void ClearRequests() const
    {
        for (auto &entry : std::filesystem::directory_iterator(logDir))
            std::filesystem::remove(entry.path());
    }

private:
    // May be called twice: the descriptor and the process id are set to -1 once dealt with, and
    // both are tested first.
    void Stop()
    {
        if (stdinWrite >= 0)
            close(stdinWrite);
        stdinWrite = -1;
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            int status;
            // A signal can interrupt the wait, so it is repeated. Returning only once the child is
            // gone means that nothing is written to the log folder while the destructor removes
            // it.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
            {
            }
        }
        pid = -1;
    }

    std::string logDir;
    pid_t pid = -1;
    int stdinWrite = -1;
    int port = 0;
};
