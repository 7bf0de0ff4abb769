#pragma once
// A server on 127.0.0.1 that answers every request with a reply head promising a large body, then sends
// that body one byte per interval for as long as the client stays: the slow server a request can hang
// on. It counts the connections it accepted and those the client has closed, so a test sees a cancelled
// request's connection end. Runs on a thread of the test's own.
#include "LoopbackListener.h"

#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

class TrickleServer
{
public:
    explicit TrickleServer(std::chrono::milliseconds interval_ = std::chrono::milliseconds(100))
        : interval(interval_)
    {
        listener = OpenLoopbackListener(16, port);
        thread = std::thread([this] { Serve(); });
    }
    ~TrickleServer()
    {
        stop = true;
        thread.join();
        for (Connection &c : connections)
            close(c.socket);
        close(listener);
    }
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

    void Serve()
    {
        static const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n";
        while (!stop)
        {
            std::vector<pollfd> watched{{listener, POLLIN, 0}};
            for (Connection &c : connections)
                if (c.open)
                    watched.push_back({c.socket, POLLIN, 0});
            poll(watched.data(), watched.size(), 5);
            if (watched[0].revents & POLLIN)
            {
                int socket = accept(listener, nullptr, nullptr);
                if (socket >= 0)
                {
                    connections.push_back({socket, false, true, std::chrono::steady_clock::now()});
                    ++accepted;
                }
            }
            char buffer[4096];
            auto now = std::chrono::steady_clock::now();
            for (Connection &c : connections)
            {
                if (!c.open)
                    continue;
                // The request's bytes are read and dropped; a read of nothing is the client's close.
                pollfd readable{c.socket, POLLIN, 0};
                if (poll(&readable, 1, 0) > 0 && recv(c.socket, buffer, sizeof buffer, MSG_DONTWAIT) <= 0)
                {
                    Gone(c);
                    continue;
                }
                if (now < c.next)
                    continue;
                const std::string bytes = c.headSent ? std::string("x") : head;
                if (send(c.socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0)
                {
                    Gone(c);
                    continue;
                }
                c.headSent = true;
                c.next = now + interval;
            }
        }
    }

    void Gone(Connection &c)
    {
        c.open = false;
        ++closedByClient;
    }

    std::chrono::milliseconds interval;
    int listener = -1;
    int port = 0;
    std::vector<Connection> connections; // the server thread's own
    std::atomic<int> accepted{0};
    std::atomic<int> closedByClient{0};
    std::atomic<bool> stop{false};
    std::thread thread;
};
