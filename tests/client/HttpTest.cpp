// The HTTP client against the loopback fixture server (tests/fixtures/http_server.py), and its reply
// parser on canned bytes.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "support/http/CannedReplyServer.h"
#include "support/http/HttpFixtureServer.h"
#include "support/http/TrickleServer.h"
#include "client/Http.h"
#include "client/HttpTesting.h"

namespace
{
// Checks the HTTP client byte by byte: what it sends, taken from the fixture server's log, and
// what it makes of replies, from live servers or fed straight to its parser. A request is made,
// optionally polled, and finished for its status, length and body; a kept-alive one can then be
// started again and has to be closed by the caller. Statuses from 600 up are the client's own
// results and not the server's. Whether the layer is up, its proxy and its time-out are shared by
// all requests, so the fixture resets the time-out after each test and initialises the layer
// before it.
const std::string userAgent = "User-Agent: Sablix/93.3 (LIN32; SSE2; M5) SBXNG/93.3.340R.1\r\n";

// Result of one request, which owns the body. The buffer is released with free, not delete, and
// the -1 values reveal an output the client did not write.
struct Reply
{
    int status = -1;
    int length = -1;
    std::unique_ptr<char, decltype(&std::free)> body{nullptr, &std::free};

    // Builds the string from the length and not up to a zero byte, so binary bodies compare whole.
    // A missing body gives an empty string; tests that care about the difference look at body
    // itself.
    std::string Text() const { return body ? std::string(body.get(), size_t(length)) : std::string(); }
};

// Collects the reply of a request. It needs no polling beforehand: many tests call it right after
// the start, and it then runs the request to its end. A request that is not kept alive is released
// by this, so its pointer must not be used afterwards.
Reply Finish(HttpRequest *request)
{
    Reply reply;
    reply.body.reset(HttpAsyncFinish(request, &reply.status, &reply.length));
    return reply;
}

// The synchronous form: one call makes the request, waits for it and releases it, so no pointer is
// left to close.
Reply Get(const std::string &url)
{
    Reply reply;
    reply.body.reset(HttpSimpleGet(url.c_str(), &reply.status, &reply.length));
    return reply;
}

// Counts from 0 to 250 and starts over, so byte 300 is 49. The zero bytes in it would cut short a
// body that was handled as a C string somewhere on the way.
std::string Pattern(size_t count)
{
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes.push_back(char(i % 251));
    return bytes;
}

// Gives each test a fresh server and a layer that is up, whatever the test before it did to the
// layer.
class Http : public ::testing::Test
{
protected:
    void SetUp() override { HttpInit(nullptr); }
    // Puts back 15 seconds after the tests that shorten the time-out to one.
    void TearDown() override { HttpTesting::SetTimeoutSeconds(15); }

    HttpFixtureServer server;
};
}

TEST_F(Http, GetSendsExactlyTheRequestLineHostExtraHeadersConnectionAndUserAgent)
{
    Reply reply;
    // A session but no secret: the id and the key are sent and no hash.
    reply.body.reset(HttpAuthGet(server.Url("/plain").c_str(), "42", nullptr, "session-id", &reply.status,
                                 &reply.length));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.Text(), "plain reply body\n");
    ASSERT_NE(reply.body, nullptr);
    // A zero byte follows the body without being counted in the length, so a caller may read a
    // text reply as a C string.
    EXPECT_EQ(reply.body.get()[reply.length], 0);

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].bytes, "GET /plain HTTP/1.1\r\n"
                                 "Host: " + server.HostPort() + "\r\n"
                                 "X-Auth-User-Id: 42\r\n"
                                 "X-Auth-Session-Key: session-id\r\n"
                                 "Connection: close\r\n" +
                                     userAgent + "\r\n");
}

TEST_F(Http, AuthHeadersFollowTheUserAndSessionGiven)
{
    // Without a user nothing is sent, even if a session is given. A user whose session is empty or
    // null sends X-Auth-User alone, and a secret puts the hash in front of the id and the key.
    struct
    {
        const char *user, *secret, *session, *headers;
    } cases[] = {
        {"", nullptr, "s", ""},
        {"7", nullptr, "", "X-Auth-User: 7\r\n"},
        {"7", nullptr, nullptr, "X-Auth-User: 7\r\n"},
        // md5("7-secret")
        {"7", "secret", "s", "X-Auth-Hash: dd1c4c06f569bb5ef8a536ae072b2ecb\r\nX-Auth-User-Id: 7\r\nX-Auth-Session-Key: s\r\n"},
    };
    for (auto &c : cases)
    {
        // The server logs all requests of the test, so the log is emptied to make this case's
        // request the first and only one.
        server.ClearRequests();
        Reply reply;
        reply.body.reset(HttpAuthGet(server.Url("/plain").c_str(), c.user, c.secret, c.session, &reply.status,
                                     &reply.length));
        auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].bytes, "GET /plain HTTP/1.1\r\nHost: " + server.HostPort() + "\r\n" + c.headers +
                                         "Connection: close\r\n" + userAgent + "\r\n")
            << "user " << c.user;
    }
}

TEST_F(Http, MultipartPostSendsExactlyTheHeadersAndBody)
{
    // The list of names ends with a null pointer, which is how the call knows the number of parts.
    // A colon in a name separates the field from a file name.
    const char *names[] = {"Name", "Data:save.bin", nullptr};
    // "abc" and the ten digits leave A as the first symbol that occurs in no part; bytes that are not
    // letters or digits (here a zero byte and 0xff) do not count.
    const char data[] = "0123456789\0\xff";
    const char *parts[] = {"abc", data};
    // Ten digits, the zero byte and 0xff make 12. The zero that ends the literal is not part of
    // the data, and the length must be passed because the data holds a zero of its own.
    int lengths[] = {3, 12};
    Reply reply;
    reply.body.reset(HttpMultipartPost(server.Url("/post").c_str(), names, parts, lengths, "42", "pw", "",
                                       &reply.status, &reply.length));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.Text(), "ok");

    // Each part starts with the boundary line and ends with a line break, and only a part with a
    // file name in its name gets a filename. The Content-Length expected below is the size of this
    // whole string.
    std::string body = "--A\r\n"
                       "Content-transfer-encoding: binary\r\n"
                       "content-disposition: form-data; name=\"Name\"\r\n\r\n"
                       "abc\r\n"
                       "--A\r\n"
                       "Content-transfer-encoding: binary\r\n"
                       "content-disposition: form-data; name=\"Data\"; filename=\"save.bin\"\r\n\r\n" +
                       std::string(data, 12) +
                       "\r\n"
                       "--A--\r\n";
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // X-Auth-Objects lists the fields without their file names. With a secret given, the key
    // header is sent even though the session is empty, unlike the case without a secret.
    EXPECT_EQ(requests[0].bytes, "POST /post HTTP/1.1\r\n"
                                 "Host: " + server.HostPort() + "\r\n"
                                 "Connection: close\r\n"
                                 "X-Auth-Objects: Name Data\r\n"
                                 // md5("42-pw")
                                 "X-Auth-Hash: 85ccf93e6cdba70396b863002023b86a\r\n"
                                 "X-Auth-User-Id: 42\r\n"
                                 "X-Auth-Session-Key: \r\n"
                                 "Content-type: multipart/form-data; boundary=A\r\n"
                                 "Content-Length: " + std::to_string(body.size()) + "\r\n" +
                                     userAgent + "\r\n" + body);
}

TEST_F(Http, MultipartPostWithoutNamesIsAGetAndAsyncFormIsPolledByTheCaller)
{
    // Null in place of the names means there is nothing to post, so the request goes out as a GET
    // with the same authentication rules.
    HttpRequest *request = HttpMultipartPostAsync(server.Url("/plain").c_str(), nullptr, nullptr, nullptr,
                                                  "9", nullptr, nullptr);
    ASSERT_NE(request, nullptr);
    // The caller's own polls move the request forward. The loop ends with the first one that
    // returns true, and the finish after it only collects the result.
    while (!HttpAsyncPoll(request))
    {
    }
    Reply reply = Finish(request);
    EXPECT_EQ(reply.status, 200);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].bytes, "GET /plain HTTP/1.1\r\nHost: " + server.HostPort() +
                                     "\r\nX-Auth-User: 9\r\nConnection: close\r\n" + userAgent + "\r\n");
}

TEST_F(Http, CannedReplies)
{
    // The flag hasBody separates a null body from an empty string, which Text shows alike. A reply
    // with no content gives 200 with a null body, and a reply with an error status such as 404
    // still delivers its body.
    const struct
    {
        std::string url;
        int status;
        bool hasBody;
        std::string body;
    } cases[] = {
        {server.Url("/plain"), 200, true, "plain reply body\n"},
        // No scheme is the same as http://.
        {server.HostPort() + "/plain", 200, true, "plain reply body\n"},
        {server.Url("/chunked"), 200, true, "abcdefghijklmnopqrstuvwxyz01234"},
        {server.Url("/continue"), 200, true, "final"},
        {server.Url("/noblank"), 603, false, ""},
        {server.Url("/empty"), 200, false, ""},
        {server.Url("/nolength"), 200, false, ""},
        {server.Url("/status/404"), 404, true, "status body"},
        {server.Url("/bytes/70000"), 200, true, Pattern(70000)},
    };
    for (auto &c : cases)
    {
        Reply reply = Get(c.url);
        EXPECT_EQ(reply.status, c.status) << c.url;
        EXPECT_EQ(reply.body != nullptr, c.hasBody) << c.url;
        EXPECT_EQ(reply.Text(), c.body) << c.url;
        // The length is written in every case: it is 0, and not left at -1, when there is no body.
        EXPECT_EQ(reply.length, int(c.body.size())) << c.url;
    }
}

TEST_F(Http, BadUrlsAndHeadersFailBeforeAnyByteIsSent)
{
    // The status tells which step refused: 601 for the URL, 600 for a header value and 602 for a
    // name that did not resolve.
    const struct
    {
        std::string url;
        const char *headerValue;
        int status;
    } cases[] = {
        {"https://" + server.HostPort() + "/plain", nullptr, 601},
        {"127.0.0.1:/plain", nullptr, 601},
        {"/plain", nullptr, 601},
        // A line break would let the rest of the URL, or of a value, pass as a header of its own.
        {server.Url("/plain\r\nX-Injected: 1"), nullptr, 601},
        {server.Url("/plain"), "value\r\nX-Injected: 1", 600},
        {server.Url("/plain"), "value\nX-Injected: 1", 600},
        // Name resolution that fails without asking any name server: an unknown service name.
        {"http://127.0.0.1:no-such-service/plain", nullptr, 602},
    };
    for (auto &c : cases)
    {
        // Making the request gives a usable pointer even for a URL it refuses. The failure is kept
        // in the request and comes out at the finish, so the caller needs a single place to handle
        // it.
        HttpRequest *request = HttpRequestNew(c.url.c_str(), nullptr, 0);
        if (c.headerValue)
            HttpAddHeader(request, "X-Value", c.headerValue);
        Reply reply = Finish(request);
        EXPECT_EQ(reply.status, c.status) << c.url;
        EXPECT_EQ(reply.body, nullptr);
    }
    // Covers all cases at once: the log was never emptied, so a single byte sequence taken for a
    // request would show here.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Http, SilentServerTimesOutWithWhatItSent)
{
    // Keeps the test short: both requests can end only by running into the time-out.
    HttpTesting::SetTimeoutSeconds(1);
    // Both run at once: one server never answers, the other closes in the middle of the body.
    HttpRequest *never = HttpRequestNew(server.Url("/never").c_str(), nullptr, 0);
    HttpRequest *half = HttpRequestNew(server.Url("/halfbody").c_str(), nullptr, 0);
    bool neverDone = false, halfDone = false;
    while (!neverDone || !halfDone)
    {
        // Once a flag is set, the short circuit stops polling that request, so a finished one is
        // left alone while the other goes on.
        neverDone = neverDone || HttpAsyncPoll(never);
        halfDone = halfDone || HttpAsyncPoll(half);
        // Pauses for a millisecond so that the loop does not keep a processor busy for the whole
        // second.
        usleep(1000);
    }
    Reply silent = Finish(never);
    EXPECT_EQ(silent.status, 605);
    EXPECT_EQ(silent.body, nullptr);
    Reply partial = Finish(half);
    EXPECT_EQ(partial.status, 605);
    // The 40 bytes that arrived are handed over although the request failed, so a caller has to
    // look at the status and not only at whether there is a body.
    EXPECT_EQ(partial.Text(), std::string(40, 'h'));
}

TEST_F(Http, KeepAliveReusesOneConnectionUntilTheServerCloses)
{
    // A null first argument makes a new record. The later calls pass the record back in to start
    // it again, and the final 1 asks for keep-alive.
    HttpRequest *request = HttpAsyncStart(nullptr, server.Url("/plain").c_str(), nullptr, 0, 1);
    Reply first = Finish(request);
    request = HttpAsyncStart(request, server.Url("/bytes/10").c_str(), nullptr, 0, 1);
    Reply second = Finish(request);
    request = HttpAsyncStart(request, server.Url("/close").c_str(), nullptr, 0, 1);
    Reply third = Finish(request);
    request = HttpAsyncStart(request, server.Url("/plain").c_str(), nullptr, 0, 1);
    Reply fourth = Finish(request);
    // Finishing left the record with the caller each time, so this is the call that releases it.
    HttpAsyncClose(request);

    EXPECT_EQ(first.Text(), "plain reply body\n");
    EXPECT_EQ(second.Text(), Pattern(10));
    EXPECT_EQ(third.Text(), "closing");
    EXPECT_EQ(fourth.Text(), "plain reply body\n");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // Equal connection numbers prove the reuse. The third request still belongs to the first
    // connection, because the close was announced only in its reply.
    EXPECT_EQ(requests[1].connection, requests[0].connection);
    EXPECT_EQ(requests[2].connection, requests[0].connection);
    // The close header ended that connection: the next request opens another.
    EXPECT_NE(requests[3].connection, requests[0].connection);
    // A kept-alive request leaves out the Connection line altogether.
    EXPECT_EQ(requests[0].bytes, "GET /plain HTTP/1.1\r\nHost: " + server.HostPort() + "\r\n" + userAgent + "\r\n");
}

// The first reply broke off inside its body. If the next request used the same connection, late
// bytes of that body could be read as the start of its own reply, so the failure has to end the
// connection even though keep-alive was asked for.
TEST_F(Http, KeptAliveRequestThatFailedDoesNotLeaveItsConnectionForTheNext)
{
    HttpTesting::SetTimeoutSeconds(1);
    HttpRequest *request = HttpAsyncStart(nullptr, server.Url("/halfbody").c_str(), nullptr, 0, 1);
    EXPECT_EQ(Finish(request).status, 605);
    request = HttpAsyncStart(request, server.Url("/plain").c_str(), nullptr, 0, 1);
    EXPECT_EQ(Finish(request).Text(), "plain reply body\n");
    HttpAsyncClose(request);
}

TEST_F(Http, ProgressAndCloseOfARunningRequest)
{
    HttpRequest *request = HttpRequestNew(server.Url("/bytes/300000").c_str(), nullptr, 0);
    int total = 0, received = 0;
    // Stops at the first bytes counted, well before the end of so large a body. If the poll
    // reported the end first, received would still be 0 and the check below would fail.
    while (!HttpAsyncPoll(request) && received == 0)
        HttpAsyncProgress(request, &total, &received);
    // The total is the length the server stated, so it is known while most of the body is still to
    // come.
    EXPECT_EQ(total, 300000);
    EXPECT_GT(received, 0);
    // Ends the request before it is done. No finish follows, so the body received so far is never
    // handed to the caller, and the close has the record to release.
    HttpForceClose(request);
    HttpAsyncClose(request);
}

TEST_F(Http, LayerDownGivesNetworkNotAvailableUntilItIsUpAgain)
{
    // Takes down the layer that SetUp brought up. The request below has to fail by itself instead
    // of bringing the layer up again.
    HttpDone();
    EXPECT_EQ(Get(server.Url("/plain")).status, 604);
    EXPECT_TRUE(server.Requests().empty());
    HttpInit(nullptr);
    EXPECT_EQ(Get(server.Url("/plain")).status, 200);
}

namespace
{
// The two ways the layer goes down: for good at exit, and from another thread when quitting.
const struct
{
    const char *name;
    void (*takeDown)();
} layerDowns[] = {{"HttpDone", HttpDone}, {"HttpCancelAll", HttpCancelAll}};

// The descriptors this process has open: a kept connection is one of them.
int OpenDescriptors()
{
    int count = 0;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
        count += entry.is_symlink();
    return count;
}
}

TEST_F(Http, AKeptAliveRequestStartedWhileTheLayerIsDownStaysTheCallersUntilItIsClosed)
{
    for (const auto &down : layerDowns)
    {
        // Started, finished at once and closed: finishing a kept-alive request never releases it, so
        // the close is the one that does.
        down.takeDown();
        HttpRequest *request = HttpAsyncStart(nullptr, server.Url("/plain").c_str(), nullptr, 0, 1);
        // One poll is enough: nothing was sent, so there is nothing to wait for, whichever way the
        // layer went down.
        EXPECT_TRUE(HttpAsyncPoll(request)) << down.name;
        Reply refused = Finish(request);
        EXPECT_EQ(refused.status, 604) << down.name;
        EXPECT_EQ(refused.length, 0) << down.name;
        EXPECT_EQ(refused.body, nullptr) << down.name;
        HttpAsyncClose(request);

        // The record stays usable: once the layer is up it carries the next request.
        request = HttpAsyncStart(nullptr, server.Url("/plain").c_str(), nullptr, 0, 1);
        // Finished while the layer is still down, so the record carries a failure into the
        // restart. None of that may show in the reply that follows.
        EXPECT_EQ(Finish(request).status, 604) << down.name;
        HttpInit(nullptr);
        request = HttpAsyncStart(request, server.Url("/plain").c_str(), nullptr, 0, 1);
        Reply served = Finish(request);
        HttpAsyncClose(request);
        EXPECT_EQ(served.status, 200) << down.name;
        EXPECT_EQ(served.Text(), "plain reply body\n") << down.name;
    }
    // One served request for each way of going down; the two refused starts of each round sent
    // nothing.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(Http, ARestartWhileTheLayerIsDownTakesTheKeepAliveGivenAndLeavesNoConnectionOpen)
{
    // Taken once the fixture server is running, so its pipe is already in this count.
    const int before = OpenDescriptors();
    // Each way of going down is combined with both values of keep-alive, four rounds in all.
    for (const auto &down : layerDowns)
        for (int keepAlive : {0, 1})
        {
            SCOPED_TRACE(std::string(down.name) + (keepAlive ? ", kept alive" : ", not kept alive"));
            // Started with keep-alive in every round, so there is an open connection which the
            // restart then has to deal with.
            HttpRequest *request = HttpAsyncStart(nullptr, server.Url("/plain").c_str(), nullptr, 0, 1);
            ASSERT_EQ(Finish(request).status, 200);
            ASSERT_EQ(OpenDescriptors(), before + 1) << "the connection is kept";
            down.takeDown();
            // The keep-alive value of this call replaces the one the record was made with. With 0,
            // the finish on the next line releases the record.
            request = HttpAsyncStart(request, server.Url("/plain").c_str(), nullptr, 0, keepAlive);
            EXPECT_EQ(Finish(request).status, 604);
            // A request that failed leaves no connection for the next one; without keep-alive the
            // finish has released the record with it.
            EXPECT_EQ(OpenDescriptors(), before);
            HttpInit(nullptr);
            // Only a kept-alive record still exists here; in the other rounds the pointer is dead
            // and must not be used again.
            if (keepAlive)
            {
                request = HttpAsyncStart(request, server.Url("/plain").c_str(), nullptr, 0, 1);
                EXPECT_EQ(Finish(request).status, 200);
                HttpAsyncClose(request);
            }
            // The same count as at the beginning means that neither the restart nor the close left
            // a connection open in this round.
            EXPECT_EQ(OpenDescriptors(), before);
        }
}

TEST_F(Http, ProxySeesTheWholeUrlAndTheUrlsHostUntilItIsChangedOrDropped)
{
    // The service host is never looked up: the connection goes to the proxy.
    HttpInit(server.HostPort().c_str());
    // Names ending in .test are reserved and do not resolve publicly, so a 200 can only come by
    // way of the proxy. The port belongs to the URL's host and is not connected to either.
    Reply reply = Get("http://sablix-service.test:8080/plain");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.Text(), "plain reply body\n");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].bytes, "GET http://sablix-service.test:8080/plain HTTP/1.1\r\n"
                                 "Host: sablix-service.test:8080\r\n"
                                 "Connection: close\r\n" + userAgent + "\r\n");

    // Another proxy replaces it, and after an HttpDone requests go straight to their host again.
    HttpFixtureServer other;
    // Without this the first proxy could not be shown to be forgotten: the next request has to
    // arrive at the other server.
    HttpDone();
    HttpInit(other.HostPort().c_str());
    EXPECT_EQ(Get("http://sablix-service.test:8080/plain").status, 200);
    EXPECT_EQ(other.Requests().size(), 1u);
    HttpDone();
    HttpInit(nullptr);
    // Drops the proxied request from the log, so that the first entry below is the direct one.
    server.ClearRequests();
    EXPECT_EQ(Get(server.Url("/plain")).status, 200);
    requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The first 21 characters are the request line with its line break and the last is the H of
    // Host. They show the path alone, where a proxied request has the whole URL.
    EXPECT_EQ(requests[0].bytes.substr(0, 22), "GET /plain HTTP/1.1\r\nH");
    // Still only the one request from before: the direct one did not pass through the old proxy.
    EXPECT_EQ(other.Requests().size(), 1u);
}

TEST_F(Http, HostileStatusLinesFromALiveServer)
{
    // The claimed 38 bytes are exactly the head of the final reply: 15 + 2 for the status line, 17
    // + 2 for the length line and 2 for the blank line. If the claim were honoured, that head
    // would be swallowed and only "final" would remain, with no status in front.
    const struct
    {
        std::string reply;
        int status;
        std::string body;
    } cases[] = {
        // An interim reply that claims a body: the final reply after it is not taken for one.
        {"HTTP/1.1 100 Continue\r\nContent-Length: 38\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nfinal",
         200, "final"},
        {"HTTP/1.1 999 Nine\r\nContent-Length: 2\r\n\r\nno", 603, ""},
        {"HTTP/1.1 42 Low\r\nContent-Length: 2\r\n\r\nno", 603, ""},
    };
    for (auto &c : cases)
    {
        // A server of its own for each case, since it can send only the reply it was made with.
        CannedReplyServer canned(c.reply);
        Reply reply = Get(canned.Url("/"));
        EXPECT_EQ(reply.status, c.status) << c.reply;
        EXPECT_EQ(reply.Text(), c.body) << c.reply;
    }
}

TEST_F(Http, BodyFramedByTheCloseComesWholeWhenTheServerCloses)
{
    // A close that was not recognised as the end of the body would turn into a 605 after one
    // second.
    HttpTesting::SetTimeoutSeconds(1);
    // The small body can arrive together with the head, while the large one is spread over many
    // reads, so the close is met in both situations.
    for (size_t size : {size_t(500), size_t(300000)})
    {
        std::string body = Pattern(size);
        CannedReplyServer canned("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body);
        // Kept alive on the client's side: the server's close still ends the connection, and the next
        // request on the record connects again.
        HttpRequest *request = HttpAsyncStart(nullptr, canned.Url("/").c_str(), nullptr, 0, 1);
        Reply reply = Finish(request);
        EXPECT_EQ(reply.status, 200) << size;
        EXPECT_EQ(reply.Text(), body) << size;
        // The server has closed the first connection, so this start has to notice that and not
        // send on it.
        request = HttpAsyncStart(request, canned.Url("/").c_str(), nullptr, 0, 1);
        EXPECT_EQ(Finish(request).Text(), body) << size;
        HttpAsyncClose(request);
    }
    // A close in the middle of a body of stated length still ends only through the time-out.
    CannedReplyServer cut("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 100\r\n\r\n" +
                          std::string(40, 'h'));
    // Of the 100 bytes stated only 40 arrive. The close cannot stand for the missing ones, so the
    // caller gets 605 together with the part received.
    Reply partial = Get(cut.Url("/"));
    EXPECT_EQ(partial.status, 605);
    EXPECT_EQ(partial.Text(), std::string(40, 'h'));
}

TEST_F(Http, CancelAllEndsRequestsOtherThreadsWaitOnAndClosesTheirConnections)
{
    TrickleServer trickle;
    // Three synchronous calls on threads of their own, each on a server that sends a byte every 100 ms
    // and would keep the request alive for a day, and one on a server that never answers.
    const std::string urls[] = {trickle.Url("/a"), trickle.Url("/b"), trickle.Url("/c"), server.Url("/never")};
    // The callers add to this while the main thread reads it, so it is atomic. The statuses need
    // no such care: each thread writes its own slot, and they are read only after the joins.
    std::atomic<int> ended{0};
    int statuses[4] = {0, 0, 0, 0};
    std::vector<std::thread> callers;
    // The index is captured by value because the loop goes on changing it while the threads run;
    // the arrays outlive the threads and are captured by reference.
    for (int i = 0; i < 4; ++i)
        callers.emplace_back([&, i] {
            Reply reply = Get(urls[i]);
            statuses[i] = reply.status;
            ++ended;
        });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Cancelling too early would meet requests not yet connected. Only the three trickling ones
    // are counted here, since the fourth goes to the other server.
    while (trickle.Accepted() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(trickle.Accepted(), 3);
    // Time for about three more trickled bytes. That no call has returned by then shows that the
    // cancel, and nothing else, ends them.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ended.load(), 0);

    auto cancelled = std::chrono::steady_clock::now();
    HttpCancelAll();
    for (std::thread &caller : callers)
        caller.join();
    // Far below the time-out of 15 seconds, so the callers were woken by the cancel and did not
    // run out of time.
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(1));
    for (int status : statuses)
        EXPECT_EQ(status, 604);
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The server may notice a closed connection a little after the client's call has returned, so
    // the count is given some time.
    while (trickle.ClosedByClient() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(trickle.ClosedByClient(), 3);

    // What starts afterwards ends at once, without a connection, until the layer is brought up again.
    EXPECT_EQ(Get(trickle.Url("/d")).status, 604);
    EXPECT_EQ(trickle.Accepted(), 3);
    HttpInit(nullptr);
    EXPECT_EQ(Get(server.Url("/plain")).status, 200);
}

TEST_F(Http, AKeptAliveRecordCancelledWhileIdleServesAgainAfterTheLayerIsUp)
{
    HttpRequest *request = HttpAsyncStart(nullptr, server.Url("/plain").c_str(), nullptr, 0, 1);
    EXPECT_EQ(Finish(request).status, 200);
    // The record has a finished request and an idle connection, so there is no running transfer to
    // end. The cancel must not stick to the record once the layer is up again.
    HttpCancelAll();
    HttpInit(nullptr);
    request = HttpAsyncStart(request, server.Url("/plain").c_str(), nullptr, 0, 1);
    Reply reply = Finish(request);
    HttpAsyncClose(request);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.Text(), "plain reply body\n");
}

TEST(HttpStatusText, OwnCodesAndTable)
{
    // 299 lies in the range of valid statuses but has no text of its own, so it gets the same
    // answer as -1. Zero has a text of its own, and 600 to 605 are the client's codes.
    const struct
    {
        int code;
        const char *text;
    } cases[] = {
        {0, "Status code 0 (bug?)"}, {100, "Continue"}, {200, "OK"}, {404, "Not Found"},
        {418, "I'm a teapot"}, {510, "Not Extended"}, {600, "Internal Client Error"},
        {601, "Unsupported Protocol"}, {602, "Server Not Found"}, {603, "Malformed Response"},
        {604, "Network Not Available"}, {605, "Request Timed Out"}, {299, "Unknown Status Code"},
        {-1, "Unknown Status Code"},
    };
    for (auto &c : cases)
        EXPECT_STREQ(HttpStatusText(c.code), c.text) << c.code;
}

TEST(HttpReplyParser, Replies)
{
    // The field done tells whether the parser expects more: 3 of 10 stated bytes leave it false
    // with status 200, while a refused reply is done at once. The chunk size 1A is hexadecimal for
    // the 26 letters that follow it. The length 67108865 is one more than 64 MiB, which is
    // 67108864, and the header of 9000 characters is too long for the client, which is 600 and not
    // the server's 603.
    const struct
    {
        std::string reply;
        int status;
        bool done;
        std::string body;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", 200, true, "abc"},
        {"HTTP/1.0 204 No Content\r\n\r\n", 204, true, ""},
        {"HTTP/1.1 200 OK\r\nTRANSFER-ENCODING:  \tCHUNKED\r\n\r\n1A;x=y\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n",
         200, true, "abcdefghijklmnopqrstuvwxyz"},
        // Only the exact value chunked selects chunked coding.
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\nContent-Length: 2\r\n\r\n5\r\n", 200, true, "5\r"},
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 1\r\n\r\nx", 201, true, "x"},
        // Interim replies have no body, whatever they declare; their headers are not the final reply's.
        {"HTTP/1.1 100 Continue\r\nContent-Length: 5\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 200, true,
         "ok"},
        {"HTTP/1.1 102 Processing\r\nTransfer-Encoding: chunked\r\n\r\nHTTP/1.1 103 Early\r\n\r\n"
         "HTTP/1.1 204 No Content\r\n\r\n",
         204, true, ""},
        // Statuses outside 100-599 are no statuses.
        {"HTTP/1.1 000 Zero\r\n\r\n", 603, true, ""},
        {"HTTP/1.1 99 Low\r\nContent-Length: 1\r\n\r\nx", 603, true, ""},
        {"HTTP/1.1 600 Own\r\n\r\n", 603, true, ""},
        {"HTTP/1.1 999 High\r\nContent-Length: 1\r\n\r\nx", 603, true, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", 200, false, "abc"},
        {"HTTP/1.1\r\n\r\n", 603, true, ""},
        {"HTTP/1.1 OK\r\n\r\n", 603, true, ""},
        // Declared lengths that do not fit, are negative or are not numbers are refused.
        {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", 603, true, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", 603, true, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 67108865\r\n\r\n", 603, true, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n", 603, true, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\n", 603, true, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-1\r\n", 603, true, ""},
        {"HTTP/1.1 200 OK\r\nX-Long: " + std::string(9000, 'x') + "\r\n\r\n", 600, true, ""},
    };
    // Every reply is parsed three times with different piece sizes and has to give the same
    // result. In pieces of one byte, every line break, number and chunk size is split between two
    // pieces, so the parser has to remember where it was.
    for (auto &c : cases)
        for (size_t piece : {0, 1, 7})
        {
            HttpTesting::ParsedReply reply = HttpTesting::ParseReply(c.reply.data(), c.reply.size(), piece);
            // Copied before the free on the next line, since the parser hands the buffer over to
            // its caller.
            std::string body = reply.body ? std::string(reply.body, size_t(reply.length)) : std::string();
            std::free(reply.body);
            EXPECT_EQ(reply.status, c.status) << c.reply.substr(0, 80) << " in pieces of " << piece;
            EXPECT_EQ(reply.done, c.done) << c.reply.substr(0, 80);
            EXPECT_EQ(body, c.body) << c.reply.substr(0, 80);
        }
}

TEST(HttpReplyParser, OnlyABodyOfNoStatedLengthWhoseReplyAsksToCloseRunsToTheClose)
{
    const std::string body(500, 'b');
    // The first two cases differ only in closed, and with it done changes from true to false while
    // the body stays the same. In the others the close makes no difference: 3 stated bytes end at
    // "abc" although more follows, and 10 stated bytes remain unfinished after 3.
    const struct
    {
        std::string reply;
        bool closed;
        int status;
        bool done;
        std::string body;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body, true, 200, true, body},
        // Until the close comes the body may go on.
        {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body, false, 200, false, body},
        {"HTTP/1.1 200 OK\r\nCONNECTION:  Close\r\n\r\n", true, 200, true, ""},
        // A stated length, chunks, or a status without a body end where they say, close or not.
        {"HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 0\r\n\r\nextra", true, 200, true, ""},
        {"HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 3\r\n\r\nabcdef", true, 200, true, "abc"},
        {"HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 10\r\n\r\nabc", true, 200, false, "abc"},
        {"HTTP/1.1 200 OK\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", true, 200, false,
         "ab"},
        {"HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\nextra", true, 204, true, ""},
        {"HTTP/1.1 304 Not Modified\r\nConnection: close\r\n\r\nextra", true, 304, true, ""},
        // Without the close header the blank line ends the reply.
        {"HTTP/1.1 200 OK\r\n\r\nextra", true, 200, true, ""},
        // An interim reply's close header with a length in the final reply: the length holds.
        {"HTTP/1.1 100 Continue\r\nConnection: close\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokno",
         true, 200, true, "ok"},
        // A close before the head has ended ends nothing: the time-out will.
        {"HTTP/1.1 200 OK\r\nConnection: close\r\n", true, 200, false, ""},
    };
    for (auto &c : cases)
        for (size_t piece : {0, 1, 7})
        {
            // The last argument says whether the connection closed after the bytes given. An
            // unfinished reply still returns the body collected so far, so it has to be freed in
            // either case.
            HttpTesting::ParsedReply reply = HttpTesting::ParseReply(c.reply.data(), c.reply.size(), piece, c.closed);
            std::string got = reply.body ? std::string(reply.body, size_t(reply.length)) : std::string();
            std::free(reply.body);
            EXPECT_EQ(reply.status, c.status) << c.reply.substr(0, 80) << " in pieces of " << piece;
            EXPECT_EQ(reply.done, c.done) << c.reply.substr(0, 80) << " closed " << c.closed;
            EXPECT_EQ(got, c.body) << c.reply.substr(0, 80);
        }
}

TEST(HttpReplyParser, BodyIsCappedAt64MiB)
{
    // Two chunks, each of an allowed size, that together pass the cap.
    std::string chunk(40 << 20, 'z');
    // 2800000 is hexadecimal for 41943040, the 40 MiB of one chunk. One fits under the cap of
    // 67108864, but two make 83886080, so a check of each chunk on its own would let them through.
    std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2800000\r\n" + chunk +
                        "\r\n2800000\r\n" + chunk + "\r\n0\r\n\r\n";
    HttpTesting::ParsedReply parsed = HttpTesting::ParseReply(reply.data(), reply.size(), 0);
    std::free(parsed.body);
    // Going past the cap is reported as the client's own error 600, whereas a single stated length
    // beyond it is refused as a malformed reply, 603.
    EXPECT_EQ(parsed.status, 600);
    EXPECT_TRUE(parsed.done);
    // The second chunk must not have been stored beyond the cap before the reply was refused.
    EXPECT_LE(parsed.length, 64 << 20);
}
