#pragma once
// The online windows, headless, against the loopback fixture server: the process-wide engine on a
// surface of the test's own with a plain root window beneath, the process's client pointed at the
// server, and readers of what the server received.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "client/OnlineTestSupport.h"
#include "client/RequestBroker.h"
#include "graphics/Graphics.h"
#include "screens/local/DialogTexts.h"
#include "ui/Button.h"
#include "ui/Engine.h"
#include "ui/Window.h"

namespace screentest
{
using onlinetest::Sent;

class OnlineScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        while (!engine.PopWindow())
            ;
        engine.SetSurface(&surface);
        engine.Begin(Graphics::Width, Graphics::Height);
        engine.FeedMouseMove(0, 0);
        engine.PushWindow(&root);
        engine.Tick();
        HttpInit(server.HostPort().c_str());
        Client::Instance().SetAuthUser(User());
    }
    void TearDown() override
    {
        RequestBroker::Instance().Shutdown();
        Client::Instance().SetAuthUser(User());
        HttpDone();
        while (!engine.PopWindow())
            ;
        engine.SetSurface(nullptr);
    }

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
    void LogIn(const ByteString &name = "sandy", int id = 42, UserElevation elevation = ElevationNone)
    {
        User user(id, name);
        user.SessionID = "sid-9";
        user.SessionKey = "key-9";
        user.Elevation = elevation;
        Client::Instance().SetAuthUser(user);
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
        server.ClearRequests();
        return sent;
    }

    // The requests since the last look whose target holds the text (pictures such as avatars are
    // fetched on the side).
    std::vector<Sent> Requests(const std::string &only)
    {
        std::vector<Sent> kept;
        for (auto &one : Requests())
            if (one.target.find(only) != std::string::npos)
                kept.push_back(one);
        return kept;
    }
    // Answers the current dialog with Enter (1) or Escape (0) as the user would, after the tick that
    // lets input in.
    void Answer(bool confirm)
    {
        engine.Tick();
        Key(confirm ? 13 : 27);
        engine.Tick();
    }

    void Click(ui::Component *component)
    {
        ui::Point at = component->ScreenPosition();
        at.x += component->size.x / 2;
        at.y += component->size.y / 2;
        engine.FeedMouseMove(at.x, at.y);
        engine.FeedMouseDown(at.x, at.y, 1);
        engine.FeedMouseUp(at.x, at.y, 1);
    }
    void Key(int key) { engine.FeedKeyPress(key, 0, false, false, false, false); }
    void Type(const std::string &text) { engine.FeedTextInput(ByteString(text).FromUtf8()); }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            engine.Tick();
    }
    // Delivers the broker's results until done holds, for at most ten seconds.
    template<class Done>
    bool Deliver(Done done)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            RequestBroker::Instance().FlushCompleted();
            engine.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    template<class T>
    T *Current()
    {
        return dynamic_cast<T *>(engine.GetWindow());
    }
    std::vector<std::string> Texts() { return updatetest::DialogTexts(engine.GetWindow()); }
    bool Shows(const std::string &text)
    {
        for (auto &t : Texts())
            if (t.find(text) != std::string::npos)
                return true;
        return false;
    }

    DataDirectory directory;
    HttpFixtureServer server;
    Graphics surface;
    ui::Engine &engine = ui::Engine::Instance();
    ui::Window root{ui::Point(0, 0), ui::Point(Graphics::Width, Graphics::Height)};
};
}
