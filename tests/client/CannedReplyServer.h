/*
 * The listener is open before the thread starts, so a client may connect once the constructor
 * returns. Serve takes one connection at a time, so a slow client holds up the next. The
 * destructor raises stop and joins before closing the listener, which the thread uses until it
 * ends.
 */
#pragma once
// A server on 127.0.0.1 that answers every request with the same bytes, whatever they are, and closes
// the connection: for replies no well-behaved server sends. Runs on a thread of the test's own.
#include "LoopbackListener.h"

#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class CannedReplyServer
{
public:
    explicit CannedReplyServer(std::string replyBytes) : reply(std::move(replyBytes))
    {
        listener = OpenLoopbackListener(8, port);
        thread = std::thread([this] { Serve(); });
    }
    ~CannedReplyServer()
    {
        stop = true;
        thread.join();
        close(listener);
    }
    CannedReplyServer(const CannedReplyServer &) = delete;
    CannedReplyServer &operator=(const CannedReplyServer &) = delete;

    std::string Url(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

private:
    void Serve()
    {
        while (!stop)
        {
            pollfd ready{listener, POLLIN, 0};
            // Waits at most 20 ms, so that stop is noticed even when no client comes.
            if (poll(&ready, 1, 20) <= 0)
                continue;
            int connection = accept(listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            // The request's head, then the canned bytes.
            std::string request;
            char buffer[4096];
            // Reads until the blank line that ends the head; a client that closes early or stays
            // silent for 5 seconds is still sent the reply.
            while (request.find("\r\n\r\n") == std::string::npos)
            {
                pollfd readable{connection, POLLIN, 0};
                if (poll(&readable, 1, 5000) <= 0)
                    break;
                ssize_t got = recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, size_t(got));
            }
            for (size_t sent = 0; sent < reply.size();)
            {
                // One send may take only part of the reply, hence the offset. MSG_NOSIGNAL makes a
                // closed peer an error here instead of a SIGPIPE that would end the test.
                ssize_t wrote = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (wrote <= 0)
                    break;
                sent += size_t(wrote);
            }
            close(connection);
        }
    }

    std::string reply;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
};
