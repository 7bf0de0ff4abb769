/*
 * Serves one connection at a time from a single thread: it reads up to the blank line that ends
 * the request's head, sends the stored bytes and closes. The listener is opened before the thread
 * starts, so the port is known once the constructor returns. The destructor joins the thread
 * before closing the listener it polls.
 */
#include "support/http/CannedReplyServer.h"
#include "support/http/LoopbackListener.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

CannedReplyServer::CannedReplyServer(std::string replyBytes) : reply(std::move(replyBytes))
{
    listener = OpenLoopbackListener(8, port);
    thread = std::thread([this] { Serve(); });
}

CannedReplyServer::~CannedReplyServer()
{
    stop = true;
    thread.join();
    close(listener);
}

void CannedReplyServer::Serve()
{
    while (!stop)
    {
        pollfd ready{listener, POLLIN, 0};
        // The 20 ms timeout lets an idle server notice stop soon.
        if (poll(&ready, 1, 20) <= 0)
            continue;
        int connection = accept(listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        // The request's head, then the canned bytes.
        std::string request;
        char buffer[4096];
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
            // MSG_NOSIGNAL makes a vanished client an error here instead of a SIGPIPE that would
            // end the process.
            ssize_t wrote = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0)
                break;
            sent += size_t(wrote);
        }
        close(connection);
    }
}
