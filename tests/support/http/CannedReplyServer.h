#pragma once
// A server on 127.0.0.1 that answers every request with the same bytes, whatever they are, and closes
// the connection: for replies no well-behaved server sends. Runs on a thread of the test's own.
#include <atomic>
#include <string>
#include <thread>

class CannedReplyServer
{
public:
    explicit CannedReplyServer(std::string replyBytes);
    ~CannedReplyServer();
    CannedReplyServer(const CannedReplyServer &) = delete;
    CannedReplyServer &operator=(const CannedReplyServer &) = delete;

    std::string Url(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

private:
    void Serve();

    std::string reply;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
};
