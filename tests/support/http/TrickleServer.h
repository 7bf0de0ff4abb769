#pragma once
// A server on 127.0.0.1 that answers every request with a reply head promising a large body, then sends
// that body one byte per interval for as long as the client stays: the slow server a request can hang
// on. It counts the connections it accepted and those the client has closed, so a test sees a cancelled
// request's connection end. Runs on a thread of the test's own.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

class TrickleServer
{
public:
    explicit TrickleServer(std::chrono::milliseconds interval_ = std::chrono::milliseconds(100));
    ~TrickleServer();
    TrickleServer(const TrickleServer &) = delete;
    TrickleServer &operator=(const TrickleServer &) = delete;

    std::string HostPort() const { return "127.0.0.1:" + std::to_string(port); }
    std::string Url(const std::string &path) const { return "http://" + HostPort() + path; }
    int Accepted() const { return accepted.load(); }
    int ClosedByClient() const { return closedByClient.load(); }

private:
    struct Connection
    {
        int socket;
        bool headSent = false;
        bool open = true;
        std::chrono::steady_clock::time_point next;
    };

    void Serve();
    void Gone(Connection &c);

    std::chrono::milliseconds interval;
    int listener = -1;
    int port = 0;
    std::vector<Connection> connections; // the server thread's own
    std::atomic<int> accepted{0};
    std::atomic<int> closedByClient{0};
    std::atomic<bool> stop{false};
    std::thread thread;
};
