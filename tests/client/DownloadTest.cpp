// Downloads and their worker thread against the loopback fixture server.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "support/core/DataDirectory.h"
#include "support/http/HttpFixtureServer.h"
#include "support/http/TrickleServer.h"
#include "client/Client.h"
#include "client/Download.h"
#include "client/DownloadTesting.h"
#include "client/Http.h"

namespace
{
// Drives downloads through their life against servers on this machine: a download is made,
// started, polled with CheckDone until it is done, and then either finished for its reply or
// cancelled. The polling goes through WaitFor and the finishing mostly through Take, which also
// releases a download that is not kept alive. A worker thread does the transfers and deletes what
// was given back, so a test that leaves a download behind fails in TearDown. The HTTP layer and
// the worker's idle time outlive a single test, so tests that change them have to put them back.
const std::string userAgent = "User-Agent: Sablix/93.3 (LIN32; SSE2; M5) SBXNG/93.3.340R.1\r\n";

// Byte i is i % 251, so byte 250 is 250 and byte 251 is 0 again. The period is not a power of two,
// so a block of 256 or 4096 bytes lost or repeated shifts the rest and the comparison fails.
std::string Pattern(size_t count)
{
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes.push_back(char(i % 251));
    return bytes;
}

// Waits up to seconds for condition; true when it came true.
bool WaitFor(const std::function<bool()> &condition, double seconds)
{
    // The steady clock keeps the limit right when the system time is changed during the wait.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so it is evaluated at least once even with a limit
    // of zero.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// What a finished download handed over. The -1 values are neither a length nor a status, so an
// output that Finish left unwritten shows up in the comparison.
struct Taken
{
    int status = -1;
    int length = -1;
    std::string body;
    bool hasBody = false;
};

// Copies the reply into a Taken and frees the buffer, which belongs to the caller of Finish.
// Afterwards the pointer may be used again only if the download is kept alive; otherwise Finish
// has given it back.
Taken Take(Download *download)
{
    Taken taken;
    char *data = download->Finish(&taken.length, &taken.status);
    // A null buffer and an empty one both leave body empty, so the difference is recorded on its
    // own.
    taken.hasBody = data != nullptr;
    if (data)
        taken.body.assign(data, size_t(taken.length));
    std::free(data);
    return taken;
}

// Brings the layer up for each test and checks at the end that no download is still held. The
// server is a member, so it starts before SetUp and is stopped only after TearDown, while the
// worker may still be busy with its connections.
class Downloads : public ::testing::Test
{
protected:
    void SetUp() override { HttpInit(nullptr); }
    void TearDown() override
    {
        // Undoes the one second that the idle tests set, so that the next test does not inherit
        // it.
        DownloadTesting::SetIdleSeconds(30);
        // Every test gives back what it made; the worker deletes it on its next pass.
        EXPECT_TRUE(WaitFor([] { return DownloadTesting::HeldDownloads() == 0; }, 5));
    }

    HttpFixtureServer server;
};
}

TEST_F(Downloads, TwentyInParallelOneCancelled)
{
    constexpr int count = 20;
    constexpr int cancelled = 7;
    std::vector<Download *> downloads;
    // Every download asks for a different length, from 20000 bytes for the first to 20000 + 3001 *
    // 19 = 77019 for the last, so replies swapped between downloads cannot pass.
    for (int i = 0; i < count; ++i)
    {
        // The cancelled one asks a server that never answers, so only the cancel can end it in time.
        std::string path = i == cancelled ? "/never" : "/bytes/" + std::to_string(20000 + 3001 * i);
        downloads.push_back(new Download(server.Url(path)));
        downloads.back()->Start();
    }
    ASSERT_TRUE(WaitFor(
        [&] {
            for (int i = 0; i < count; ++i)
                if (i != cancelled && !downloads[size_t(i)]->CheckDone())
                    return false;
            return true;
        },
        30));
    // The other nineteen are done by now, so this shows that the silent request neither held them
    // up nor was ended along with them.
    EXPECT_FALSE(downloads[cancelled]->CheckDone());
    // Cancel gives the download back to the worker. The pointer is dead from here on, which is why
    // the loop below skips it.
    downloads[cancelled]->Cancel();
    for (int i = 0; i < count; ++i)
    {
        if (i == cancelled)
            continue;
        Taken taken = Take(downloads[size_t(i)]);
        EXPECT_EQ(taken.status, 200) << i;
        EXPECT_EQ(taken.body, Pattern(size_t(20000 + 3001 * i))) << i;
    }
    // Well inside the 15 s time-out: the cancel abandoned the silent request at once.
    EXPECT_TRUE(WaitFor([] { return DownloadTesting::HeldDownloads() == 0; }, 5));
}

TEST_F(Downloads, OnASlowServerACancelClosesTheConnectionAndCancelAllEndsTheRest)
{
    TrickleServer trickle;
    Download *dropped = new Download(trickle.Url("/dropped"));
    Download *running = new Download(trickle.Url("/running"));
    dropped->Start();
    running->Start();
    // Both connections must exist before the cancel; otherwise there might be none for the client
    // to close, and the count below would prove nothing.
    ASSERT_TRUE(WaitFor([&] { return trickle.Accepted() == 2; }, 10));
    dropped->Cancel();
    EXPECT_TRUE(WaitFor([&] { return trickle.ClosedByClient() == 1; }, 1));
    // Cancelling one download must leave its neighbour on the same server running.
    EXPECT_FALSE(running->CheckDone());

    // Unlike Cancel, this ends the download but leaves it with its caller, so it still has to be
    // taken to be released.
    HttpCancelAll();
    EXPECT_TRUE(WaitFor([&] { return running->CheckDone(); }, 1));
    EXPECT_EQ(Take(running).status, 604);
    EXPECT_TRUE(WaitFor([&] { return trickle.ClosedByClient() == 2; }, 1));
    HttpInit(nullptr);
}

TEST_F(Downloads, RequestCarriesAuthenticationAndPostData)
{
    // User "0" counts as no user and adds no header. A user with a session sends the id and the
    // key, and a user with an empty session sends the single X-Auth-User line.
    struct
    {
        const char *user, *session, *headers;
    } cases[] = {
        {"0", "", ""},
        {"42", "session-id", "X-Auth-User-Id: 42\r\nX-Auth-Session-Key: session-id\r\n"},
        {"42", "", "X-Auth-User: 42\r\n"},
    };
    for (auto &c : cases)
    {
        // Empties the log so that exactly one request, the one of this case, is found below.
        server.ClearRequests();
        Download *download = new Download(server.Url("/plain"));
        download->AuthHeaders(c.user, c.session);
        download->Start();
        ASSERT_TRUE(WaitFor([&] { return download->CheckDone(); }, 10));
        EXPECT_EQ(Take(download).body, "plain reply body\n");
        auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].bytes, "GET /plain HTTP/1.1\r\nHost: " + server.HostPort() + "\r\n" + c.headers +
                                         "Connection: close\r\n" + userAgent + "\r\n")
            << "user " << c.user;
    }

    server.ClearRequests();
    Download *post = new Download(server.Url("/post"));
    // The colon splits the part's name: "Data" becomes the form field and "save.bin" the file
    // name, as the expected body shows.
    post->AddPostData(std::pair<ByteString, ByteString>("Data:save.bin", "abc"));
    post->Start();
    ASSERT_TRUE(WaitFor([&] { return post->CheckDone(); }, 10));
    EXPECT_EQ(Take(post).body, "ok");
    // The boundary is a symbol that does not occur in the data. "abc" contains no 0, so 0 serves,
    // and the closing line is the boundary with two more dashes.
    std::string body = "--0\r\nContent-transfer-encoding: binary\r\n"
                       "content-disposition: form-data; name=\"Data\"; filename=\"save.bin\"\r\n\r\nabc\r\n--0--\r\n";
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].bytes, "POST /post HTTP/1.1\r\nHost: " + server.HostPort() +
                                     "\r\nConnection: close\r\n"
                                     "Content-type: multipart/form-data; boundary=0\r\n"
                                     "Content-Length: " + std::to_string(body.size()) + "\r\n" + userAgent + "\r\n" +
                                     body);
}

TEST_F(Downloads, KeptAliveDownloadIsReusedOnItsConnection)
{
    Download *plain = new Download(server.Url("/plain"));
    // Refused before the start and again after the end: what counts is how the download was made,
    // not how far it has come.
    EXPECT_FALSE(plain->Reuse(server.Url("/empty"))) << "not kept alive";
    plain->Start();
    ASSERT_TRUE(WaitFor([&] { return plain->CheckDone(); }, 10));
    EXPECT_FALSE(plain->Reuse(server.Url("/empty"))) << "not kept alive";
    Take(plain);

    Download *kept = new Download(server.Url("/plain"), true);
    kept->Start();
    ASSERT_TRUE(WaitFor([&] { return kept->CheckDone(); }, 10));
    // A reply that is done but not taken still occupies the download; reusing it now would lose
    // that reply.
    EXPECT_FALSE(kept->Reuse(server.Url("/bytes/5"))) << "reply not taken yet";
    EXPECT_EQ(Take(kept).body, "plain reply body\n");
    ASSERT_TRUE(kept->Reuse(server.Url("/bytes/5")));
    ASSERT_TRUE(WaitFor([&] { return kept->CheckDone(); }, 10));
    Taken second = Take(kept);
    EXPECT_EQ(second.body, Pattern(5));
    // Taking the reply of a kept-alive download does not release it, so it has to be given back
    // explicitly or TearDown finds it still held.
    kept->Cancel();

    auto requests = server.Requests();
    // One request from the plain download and two from the kept one. The three refused calls of
    // Reuse sent nothing.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].connection, requests[1].connection);
    EXPECT_EQ(requests[2].bytes.find("Connection: close"), std::string::npos);
}

TEST_F(Downloads, AHandleGivesItsDownloadBackExactlyOnce)
{
    TrickleServer trickle;
    {
        // The handle lives only to the end of this block. Leaving it runs the destructor on a
        // running download, whose connection must then close.
        DownloadHandle dropped(trickle.Url("/dropped"));
        dropped->Start();
        ASSERT_TRUE(WaitFor([&] { return trickle.Accepted() == 1; }, 10));
    }
    EXPECT_TRUE(WaitFor([&] { return trickle.ClosedByClient() == 1; }, 1)) << "dropping the handle cancels";

    DownloadHandle replaced(trickle.Url("/replaced"));
    replaced->Start();
    // The server's counts add up over the whole test, so the second download is awaited as two
    // accepted and, further down, as two closed.
    ASSERT_TRUE(WaitFor([&] { return trickle.Accepted() == 2; }, 10));
    // The new handle is moved in. The running download it displaces has no other owner, so the
    // assignment itself has to cancel it.
    replaced = DownloadHandle(server.Url("/plain"));
    EXPECT_TRUE(WaitFor([&] { return trickle.ClosedByClient() == 2; }, 1)) << "assigning cancels the old one";

    replaced->Start();
    ASSERT_TRUE(WaitFor([&] { return replaced->CheckDone(); }, 10));
    int length = 0, status = 0;
    std::free(replaced.Finish(&length, &status));
    EXPECT_EQ(status, 200);
    EXPECT_FALSE(replaced) << "a download without keep-alive is released by Finish";

    DownloadHandle kept(server.Url("/plain"), true);
    kept->Start();
    ASSERT_TRUE(WaitFor([&] { return kept->CheckDone(); }, 10));
    std::free(kept.Finish(&length, &status));
    ASSERT_TRUE(kept) << "a kept-alive download stays with its handle";
    // Puts a request under way again, so that the move and the reset below act on a running
    // download and not on an idle one.
    EXPECT_TRUE(kept->Reuse(server.Url("/empty")));
    // The move leaves the source empty. If both handles kept the pointer, the download would be
    // given back twice.
    DownloadHandle moved = std::move(kept);
    EXPECT_FALSE(kept);
    moved.Reset();
    EXPECT_FALSE(moved);
}

TEST_F(Downloads, WorkerStopsWhenIdleAndStartsAgainOnDemand)
{
    // Short enough for the worker to stop within the five second wait below.
    DownloadTesting::SetIdleSeconds(1);
    // A download that is never started is not polled and does not keep the worker running.
    Download *idle = new Download(server.Url("/plain"));
    // Making a download is enough to have the worker running, even before anything is started.
    EXPECT_TRUE(DownloadTesting::WorkerRunning());
    ASSERT_TRUE(WaitFor([] { return !DownloadTesting::WorkerRunning(); }, 5));
    // The worker's stop does not delete a download its caller still owns.
    EXPECT_EQ(DownloadTesting::HeldDownloads(), 1);
    EXPECT_FALSE(idle->CheckDone());

    Download *next = new Download(server.Url("/bytes/100"));
    EXPECT_TRUE(DownloadTesting::WorkerRunning());
    next->Start();
    ASSERT_TRUE(WaitFor([&] { return next->CheckDone(); }, 10));
    EXPECT_EQ(Take(next).body, Pattern(100));
    // It was never finished, so the cancel is what gives it back; the worker restarted for the
    // other download can then delete it.
    idle->Cancel();
}

TEST_F(Downloads, ADownloadStartedAfterTheWorkersIdleStopIsPolled)
{
    DownloadTesting::SetIdleSeconds(1);
    // Made while the worker runs, started only after it has stopped.
    Download *late = new Download(server.Url("/bytes/100"));
    ASSERT_TRUE(WaitFor([] { return !DownloadTesting::WorkerRunning(); }, 5));
    // The constructor's worker is gone by now, so the start has to bring up another; otherwise the
    // download would never be polled and the wait below would run out.
    late->Start();
    ASSERT_TRUE(WaitFor([&] { return late->CheckDone(); }, 10));
    EXPECT_EQ(Take(late).body, Pattern(100));
}

TEST_F(Downloads, AChangeOfProxyEndsRunningDownloadsAndServesNewOnes)
{
    // Declared before the client so that it is destroyed after it.
    DataDirectory directory;
    Client client;
    Download *running = new Download(server.Url("/never"));
    running->Start();
    // Waits until the server has logged the request, so that the change of proxy meets a download
    // already under way.
    ASSERT_TRUE(WaitFor([&] { return !server.Requests().empty(); }, 10));

    // The check that follows does not wait: by the time SetProxy returns, the running download has
    // to be done already.
    client.SetProxy("");
    // The download cut off by the change ends at once, with no body, and is still its caller's.
    EXPECT_TRUE(running->CheckDone());
    Taken cut = Take(running);
    EXPECT_EQ(cut.status, HttpNetworkNotAvailable);
    EXPECT_FALSE(cut.hasBody);

    Download *after = new Download(server.Url("/plain"));
    after->Start();
    ASSERT_TRUE(WaitFor([&] { return after->CheckDone(); }, 10));
    EXPECT_EQ(Take(after).body, "plain reply body\n");
}

TEST_F(Downloads, AfterHttpDoneADownloadEndsAtOnceAndNeverReachesTheServer)
{
    HttpDone();
    Download *download = new Download(server.Url("/plain"));
    download->Start();
    // No wait here either: with the layer down, the start ends the download itself and needs no
    // pass of the worker.
    EXPECT_TRUE(download->CheckDone());
    Taken taken = Take(download);
    EXPECT_EQ(taken.status, HttpNetworkNotAvailable);
    EXPECT_FALSE(taken.hasBody);
    EXPECT_TRUE(server.Requests().empty());
    // A download that was never started has nothing to wait for either.
    Download *never = new Download(server.Url("/plain"));
    // Both outputs may be null when the caller does not want them. The call returns without a body
    // and releases the download as well, as the check in TearDown requires.
    EXPECT_EQ(never->Finish(nullptr, nullptr), nullptr);
    HttpInit(nullptr);
}

TEST_F(Downloads, AKeptAliveDownloadStartedWhileTheLayerIsDownKeepsItsRequestUntilItIsGivenBack)
{
    // Ended at once by the start after an HttpDone, and by the worker's poll after a cancel.
    const struct
    {
        const char *name;
        void (*takeDown)();
    } downs[] = {{"HttpDone", HttpDone}, {"HttpCancelAll", HttpCancelAll}};
    for (const auto &down : downs)
    {
        SCOPED_TRACE(down.name);
        down.takeDown();
        Download *kept = new Download(server.Url("/plain"), true);
        kept->Start();
        // Waits instead of checking once, because only one of the two ways ends the download
        // inside Start.
        ASSERT_TRUE(WaitFor([&] { return kept->CheckDone(); }, 10));
        EXPECT_EQ(Take(kept).status, HttpNetworkNotAvailable);
        HttpInit(nullptr);
        // The request it ended with is still the download's: it carries the next one, and the worker
        // closes it when the download is given back.
        ASSERT_TRUE(kept->Reuse(server.Url("/bytes/5")));
        ASSERT_TRUE(WaitFor([&] { return kept->CheckDone(); }, 10));
        EXPECT_EQ(Take(kept).body, Pattern(5));
        kept->Cancel();
    }
    // One request for each way of going down, both sent by Reuse. The starts made while the layer
    // was down never reached the server.
    EXPECT_EQ(server.Requests().size(), 2u);
}
