/*
 * Each turn of the server's one thread waits up to 5 ms for news on the sockets, takes in at most
 * one new client, then visits the open connections to notice a close or send what is due. The
 * constructor starts that thread and the destructor stops and joins it, so the connection list
 * needs no lock. The counters and the stop flag are atomic because the test's thread uses them
 * meanwhile.
 */
#include "support/http/TrickleServer.h"
#include "support/http/LoopbackListener.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TrickleServer::TrickleServer(std::chrono::milliseconds interval_) : interval(interval_)
{
    listener = OpenLoopbackListener(16, port);
    thread = std::thread([this] { Serve(); });
}

TrickleServer::~TrickleServer()
{
    stop = true;
    // Joined before the sockets are closed, so that Serve never works on a closed descriptor.
    thread.join();
    for (Connection &c : connections)
        close(c.socket);
    close(listener);
}

void TrickleServer::Serve()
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
                // Due at once: now is read after this, so the head goes out in the same turn.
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
            // Without MSG_NOSIGNAL, writing to a client that has left could end the whole test
            // process with SIGPIPE.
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

void TrickleServer::Gone(Connection &c)
{
    c.open = false;
    ++closedByClient;
}
