// The client's listeners and lifecycle, and the start-up check against the loopback fixture server.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "support/core/DataDirectory.h"
#include "support/http/HttpFixtureServer.h"
#include "client/Client.h"
#include "client/Http.h"

namespace
{
// Keeps units below 128 as they are and puts '?' for each other one, so "Café ÿ" comes out as
// "Caf? ?" and the expected events can be plain ASCII.
std::string Narrow(const String &text)
{
    std::string narrow;
    for (char32_t unit : text)
        narrow += unit < 128 ? char(unit) : '?';
    return narrow;
}

// Turns each call into one line of text. Apart from the notification, which comes as an argument,
// the value is read back from the client inside the callback, so an expected line also proves that
// the client had stored the new value before it told its listeners.
class RecordingListener : public ClientListener
{
public:
    void NotifyUpdateAvailable(Client *client) override
    {
        // The line reads type, build, time, file: "update 1 341 0 b" is type 1, build 341, time 0,
        // file "b".
        UpdateInfo info = client->GetUpdateInfo();
        events.push_back("update " + std::to_string(int(info.Type)) + " " + std::to_string(info.Build) + " " +
                         std::to_string(info.Time) + " " + std::string(info.File));
    }
    void NotifyAuthUserChanged(Client *client) override
    {
        events.push_back("user " + std::to_string(client->GetAuthUser().ID));
    }
    void NotifyMessageOfTheDay(Client *client) override
    {
        events.push_back("motd " + Narrow(client->GetMessageOfTheDay()));
    }
    void NotifyNewNotification(Client *, std::pair<String, ByteString> notification) override
    {
        events.push_back("note " + Narrow(notification.first) + " " + std::string(notification.second));
    }

    std::vector<std::string> events;
};

class ClientCore : public ::testing::Test
{
protected:
    // Built before the test body and destroyed after it, so a client local to the body is gone
    // before its directory is removed.
    DataDirectory directory;
};

// The HTTP layer keeps the first proxy it was given for the life of the process, so each test that
// sets one runs in a process of its own (as ctest runs them).
class StartupCheck : public ::testing::Test
{
protected:
    // The layer has to be up before Run starts a request. TearDown comes after the test body, so
    // the body's clients are gone by the time the layer goes down.
    void SetUp() override { HttpInit(nullptr); }
    void TearDown() override { HttpDone(); }

    // Starts the request itself and polls the client until it reports the reply as dealt with, so
    // one reply can be tried without Initialise. The value of primary says which of the two
    // start-up replies the client should take it for.
    void Run(Client &client, const std::string &path, bool primary)
    {
        HttpRequest *request = HttpAsyncStart(nullptr, server.Url(path).c_str(), nullptr, 0, 0);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!client.CheckStartupReply(request, primary))
        {
            // The deadline keeps a lost reply from hanging the test. A failed ASSERT returns from
            // Run alone, so the caller still goes on to compare the events.
            ASSERT_LT(std::chrono::steady_clock::now(), end);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    DataDirectory directory;
    HttpFixtureServer server;
};
}

TEST_F(ClientCore, ListenersAreToldInRegistrationOrderOncePerRegistration)
{
    Client client;
    RecordingListener first, second;
    // These calls leave three registrations in the order first, first, second: the second listener
    // is taken out and joins again at the end, while the first keeps both of its own.
    client.AddListener(&first);
    client.AddListener(&second);
    client.AddListener(&first);
    client.RemoveListener(&second);
    client.AddListener(&second);
    RecordingListener stranger;
    client.RemoveListener(&stranger); // never registered: nothing changes

    EXPECT_EQ(client.GetAuthUser().ID, 0);
    EXPECT_EQ(client.GetAuthUser().Elevation, ElevationNone);
    client.SetAuthUser(User(0, "")); // the same user still notifies
    client.SetMessageOfTheDay("hi");
    client.SetMessageOfTheDay("hi");
    client.AddServerNotification({"n", "http://x.example/"});
    // Four calls make eight entries here, two for each call, because this listener is registered
    // twice. The two equal messages of the day are both told: an unchanged value is not held back.
    EXPECT_EQ(first.events, (std::vector<std::string>{"user 0", "user 0", "motd hi", "motd hi", "motd hi", "motd hi",
                                                      "note n http://x.example/", "note n http://x.example/"}));
    EXPECT_EQ(second.events, (std::vector<std::string>{"user 0", "motd hi", "motd hi", "note n http://x.example/"}));
    client.RemoveListener(&first);
    client.SetMessageOfTheDay("again");
    EXPECT_EQ(first.events.back(), "motd again"); // one registration is left
    // Three registrations were told of the notification, yet it is stored once.
    EXPECT_EQ(client.GetServerNotifications().size(), 1u);
    client.ClearThumbnailRequests();
}

TEST_F(ClientCore, InitialiseClearsThePendingUpdateFlagAndShutdownWritesIt)
{
    // The flag as an earlier run would have left it; it has to be on disk before the client is
    // made and initialised.
    DataDirectory::Write("sablix.pref", R"({"version": {"update": true}})");
    // Stamp ids as the index holds them: two whole ones, then a cut one, which is dropped.
    std::filesystem::create_directory("stamps");
    // An id takes ten characters and the index has no separators: these 24 characters split into
    // 0000000a00, 0000000b01 and a rest of four, "abcd".
    DataDirectory::Write("stamps/stamps.def", "0000000a000000000b01abcd");
    Client client;
    // Through a proxy nobody serves, so that the start-up requests reach no host.
    client.Initialise("127.0.0.1:1");
    // The default is true, so a false can only come from a value that is really stored, not from a
    // missing entry.
    EXPECT_FALSE(client.GetPrefBool("version.update", true));
    EXPECT_EQ(client.GetStamps(0, 10), (std::vector<ByteString>{"0000000a00", "0000000b01"}));
    client.Shutdown();
    // Searches the raw file, so the spaces around the colon are part of what is expected of the
    // writer.
    EXPECT_NE(DataDirectory::Read("sablix.pref").find("\"update\" : false"), std::string::npos);
}

TEST_F(StartupCheck, TheTicksAfterStartBringTheMessageNotificationsOfferAndLogout)
{
    // The stored session goes out with the main request below, and the main reply then ends it,
    // which is the "user 0" event.
    DataDirectory::Write("sablix.pref", R"({"User": {"ID": 42, "Username": "sandy", "SessionID": "sid",
                                             "SessionKey": "key"}})");
    Client client;
    RecordingListener listener;
    client.AddListener(&listener);
    // The fixture server stands in for the proxy, so it receives both start-up requests by their full
    // address and answers each by its path.
    client.Initialise(ByteString(server.HostPort()));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Five is the full count, two events from the main reply and three from the alternate one. The
    // replies are taken in by Tick on this thread, and the time limit ends the wait if one never
    // comes.
    while (listener.events.size() < 5 && std::chrono::steady_clock::now() < end)
    {
        client.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The two replies may arrive in either order, but the events of one reply stay together. Both
    // ways of joining the two lists are therefore accepted, and no mixture of them.
    std::vector<std::string> fromMain{"user 0", "note Main news http://news.example/main"};
    std::vector<std::string> fromAlternate{"note Caf? ? https://news.example/alt", "motd Welcome back",
                                           "update 0 341 0 /Download/Builds/341.devu"};
    std::vector<std::string> mainFirst = fromMain, alternateFirst = fromAlternate;
    mainFirst.insert(mainFirst.end(), fromAlternate.begin(), fromAlternate.end());
    alternateFirst.insert(alternateFirst.end(), fromMain.begin(), fromMain.end());
    ASSERT_TRUE(listener.events == mainFirst || listener.events == alternateFirst) << ::testing::PrintToString(listener.events);

    EXPECT_EQ(client.GetAuthUser().ID, 0);
    EXPECT_EQ(client.GetMessageOfTheDay(), "Welcome back");
    // One notification from each reply: the second one adds to the list and does not replace it.
    EXPECT_EQ(client.GetServerNotifications().size(), 2u);
    EXPECT_TRUE(client.IsUpdateAvailable());
    UpdateInfo offer = client.GetUpdateInfo();
    EXPECT_EQ(offer.Type, UpdateStable);
    EXPECT_EQ(offer.Major, 93);
    EXPECT_EQ(offer.Minor, 4);
    EXPECT_EQ(offer.Build, 341);
    EXPECT_EQ(offer.Changelog, "Faster sand");
    // Lenient decoding: the stray byte stands for itself.
    auto notes = client.GetServerNotifications();
    // The place of a note in the list depends on which reply came first, so it is looked up by its
    // link.
    auto alternateNote = std::find_if(notes.begin(), notes.end(),
                                      [](auto &note) { return note.second == "https://news.example/alt"; });
    // Stops the test here, because the next line dereferences the iterator.
    ASSERT_NE(alternateNote, notes.end());
    EXPECT_EQ(alternateNote->first, String(U"Caf\u00e9 \u00ff"));

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Requests are recorded as they arrive, in either order. The alternate address is the one with
    // /SBX/ in it, so a first request without it is the main one.
    std::string main = requests[0].bytes.find("/SBX/") == std::string::npos ? requests[0].bytes : requests[1].bytes;
    std::string alternate = requests[0].bytes.find("/SBX/") == std::string::npos ? requests[1].bytes : requests[0].bytes;
    // A search from the end limited to position 0 asks whether the text starts with this line. The
    // full address in the request line is the form a client sends to a proxy.
    EXPECT_EQ(main.rfind("GET http://api.sablix.example/Startup.json HTTP/1.1\r\n", 0), 0u);
    // The header carries the stored SessionID, "sid", and not the stored SessionKey, "key".
    EXPECT_NE(main.find("X-Auth-User-Id: 42\r\nX-Auth-Session-Key: sid\r\n"), std::string::npos);
    EXPECT_EQ(alternate.rfind("GET http://updates.sablix.example/SBX/Startup.json HTTP/1.1\r\n", 0), 0u);
    // The alternate host learns the user's name but gets no session header, so the login stays
    // with the main host.
    EXPECT_NE(alternate.find("X-Auth-User: sandy\r\n"), std::string::npos);
    EXPECT_EQ(alternate.find("X-Auth-Session-Key"), std::string::npos);
    // The listener is declared after the client and is destroyed first, so it is taken off the
    // list while it still exists.
    client.RemoveListener(&listener);
    client.Shutdown();
}

TEST_F(StartupCheck, RepliesAreTakenUpToTheirFirstFaultAndFailuresChangeNothing)
{
    struct Case
    {
        const char *path;
        bool primary;
        std::vector<std::string> events;
    };
    // Each list is the exact sequence of events. An empty one means that the reply changed
    // nothing, as with a body that is not JSON or a 404. Notes given as text still let the message
    // of the day through, while notes given as an object stop the reply before any event.
    const Case cases[] = {
        {"/startup/stable340", true, {"motd "}},
        {"/startup/beta341", true, {"user 0", "motd ", "update 1 341 0 b"}},
        {"/startup/beta341", false, {"motd ", "update 1 341 0 b"}}, // the alternate reply has no say on the session
        {"/startup/snapshot5", false, {"motd ", "update 2 0 5 s5"}},
        {"/startup/textbuild", false, {"note one http://a.example/1", "note two javascript:alert(1)", "motd Hi"}},
        {"/startup/objectnotes", true, {}},
        {"/startup/textnotes", true, {"motd still"}},
        {"/startup/notjson", true, {}},
        {"/startup/array", true, {}},
        {"/status/404", true, {}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.path);
        // A new client for each case, so nothing carries over from the last reply. It is never
        // initialised and so sends no start-up requests whose events could mix with these.
        Client client;
        RecordingListener listener;
        client.AddListener(&listener);
        Run(client, c.path, c.primary);
        EXPECT_EQ(listener.events, c.events);
        client.RemoveListener(&listener);
    }
}

TEST_F(ClientCore, OnlyWebLinksFromTheServiceReachTheBrowser)
{
    // A stand-in for the desktop's link handler, first on the search path, records what it is given.
    std::filesystem::create_directory("bin");
    // The script adds its first argument as a line to "opened" in the directory above its own,
    // which is the data directory.
    DataDirectory::Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/../opened\"\n");
    chmod("bin/xdg-open", 0755);
    // The old search path stays behind the new entry, because the script itself needs dirname.
    std::string path = (directory.path / "bin").string() + ":" + std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);
    // A link needs an http or https scheme, in upper or lower case, with something after the
    // slashes. "-h" is among the refused ones because a command would read it as an option.
    const struct
    {
        const char *link;
        bool opened;
    } cases[] = {
        {"http://news.example/a", true}, {"HTTPS://news.example/b", true}, {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},    {"-h", false},                    {"http://", false},
        {"sbxsave:5", false},             {"", false},
    };
    for (auto &c : cases)
        EXPECT_EQ(Client::OpenServiceLink(c.link), c.opened) << c.link;
    // The file holds the two accepted links unchanged and nothing else, so the refused ones never
    // reached the handler. It is read straight after the calls, which needs each handler to have
    // finished by the time OpenServiceLink returns.
    EXPECT_EQ(DataDirectory::Read("opened"), "http://news.example/a\nHTTPS://news.example/b\n");
}
