#pragma once
// The online calls against the loopback fixture server, which stands in for the proxy so that it receives
// every call by its full address: a private data directory, the server, a client, and readers of the
// requests it recorded (request line, headers, multipart parts in their order).
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include "support/core/DataDirectory.h"
#include "support/http/HttpFixtureServer.h"
#include "client/Client.h"
#include "client/Http.h"

namespace onlinetest
{
inline std::string Narrow(const String &text)
{
    return std::string(text.ToUtf8());
}

struct Sent
{
    std::string method, target, head, body;

    // The value of the first header of that name, or "(none)".
    std::string Header(const std::string &name) const
    {
        std::string key = "\r\n" + name + ": ";
        size_t at = head.find(key);
        if (at == std::string::npos)
            return "(none)";
        size_t end = head.find("\r\n", at + key.size());
        return head.substr(at + key.size(), end - at - key.size());
    }
    bool HasHeader(const std::string &name) const { return Header(name) != "(none)"; }

    // (content-disposition name, data) of each multipart part, in order.
    std::vector<std::pair<std::string, std::string>> Parts() const
    {
        std::vector<std::pair<std::string, std::string>> parts;
        std::string type = Header("Content-type");
        if (type == "(none)")
            type = Header("Content-Type");
        size_t at = type.find("boundary=");
        if (at == std::string::npos)
            return parts;
        std::string boundary = "--" + type.substr(at + 9);
        size_t position = body.find(boundary);
        while (position != std::string::npos)
        {
            size_t start = position + boundary.size();
            if (body.compare(start, 2, "--") == 0)
                break;
            size_t headEnd = body.find("\r\n\r\n", start);
            size_t next = body.find("\r\n" + boundary, headEnd);
            if (headEnd == std::string::npos || next == std::string::npos)
                break;
            std::string partHead = body.substr(start, headEnd - start);
            size_t nameAt = partHead.find("name=\"");
            std::string name = partHead.substr(nameAt + 6, partHead.find('"', nameAt + 6) - nameAt - 6);
            size_t fileAt = partHead.find("filename=\"");
            if (fileAt != std::string::npos)
                name += ":" + partHead.substr(fileAt + 10, partHead.find('"', fileAt + 10) - fileAt - 10);
            parts.emplace_back(name, body.substr(headEnd + 4, next - headEnd - 4));
            position = next + 2;
        }
        return parts;
    }
};

class Online : public ::testing::Test
{
protected:
    void SetUp() override { HttpInit(server.HostPort().c_str()); }
    void TearDown() override { HttpDone(); }

    // Every later call of the service is answered so (see the fixture server's modes).
    void Mode(const std::string &mode)
    {
        int status = 0, length = 0;
        std::free(HttpSimpleGet(server.Url("/fixture/mode/" + mode).c_str(), &status, &length));
        ASSERT_EQ(status, 200);
    }
    void CustomBody(const std::string &body)
    {
        int status = 0, length = 0;
        std::free(HttpSimplePost(server.Url("/fixture/body").c_str(), body.data(), int(body.size()), &status,
                                 &length));
        ASSERT_EQ(status, 200);
        Mode("custom");
    }
    void LogIn(int id = 42)
    {
        User user(id, "sandy");
        user.SessionID = "sid-9";
        user.SessionKey = "key-9";
        client.SetAuthUser(user);
    }

    std::vector<Sent> Requests() const
    {
        std::vector<Sent> sent;
        for (auto &recorded : server.Requests())
        {
            Sent one;
            size_t headEnd = recorded.bytes.find("\r\n\r\n");
            one.head = recorded.bytes.substr(0, headEnd + 2);
            one.body = recorded.bytes.substr(headEnd + 4);
            size_t space = one.head.find(' ');
            one.method = one.head.substr(0, space);
            one.target = one.head.substr(space + 1, one.head.find(' ', space + 1) - space - 1);
            sent.push_back(one);
        }
        return sent;
    }
    // The one request since the last call of Take.
    Sent Take()
    {
        auto sent = Requests();
        server.ClearRequests();
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? Sent{} : sent.back();
    }
    std::string LastError() { return Narrow(client.GetLastError()); }

    DataDirectory directory;
    HttpFixtureServer server;
    Client client;
};

constexpr const char *Api = "http://api.sablix.example";
constexpr const char *Static = "http://static.sablix.example";
}
