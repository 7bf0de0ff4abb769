#pragma once
// Starts tests/fixtures/http_server.py on 127.0.0.1 and an ephemeral port, and reads back the raw bytes
// of every request it received.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class FixtureScript;

class HttpFixtureServer
{
public:
    struct Recorded
    {
        int connection;
        std::string bytes;
    };

    HttpFixtureServer();
    ~HttpFixtureServer();
    HttpFixtureServer(const HttpFixtureServer &) = delete;
    HttpFixtureServer &operator=(const HttpFixtureServer &) = delete;

    int Port() const;
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(Port()); }
    std::string Url(const std::string &path) const { return "http://" + HostPort() + path; }

    // Every request received so far, in arrival order.
    std::vector<Recorded> Requests() const;
    void ClearRequests() const;

private:
    // Made before the server, which writes into it, and removed after it.
    struct LogFolder
    {
        LogFolder();
        ~LogFolder();
        std::filesystem::path path;
    } logDir;
    std::unique_ptr<FixtureScript> script;
};
