#pragma once
// What the save browser's and the preview's tests share: a private data directory, the loopback fixture server standing
// in for the proxy, the engine around a surface of the test's own, and the process-wide client logged
// out. Ticks run until a condition holds or a deadline passes; requests are read back by their paths.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/core/DataDirectory.h"
#include "support/http/HttpFixtureServer.h"
#include "client/Client.h"
#include "client/Http.h"
#include "core/ImageBuffer.h"
#include "core/ImageWriters.h"
#include "graphics/Graphics.h"
#include "screens/local/DialogTexts.h"
#include "ui/Engine.h"
#include "ui/Window.h"

namespace browsetest
{
class OnlineScreen : public ::testing::Test
{
protected:
    DataDirectory directory;
    HttpFixtureServer server;
    Graphics surface;
    ui::Engine &engine = ui::Engine::Instance();
    Client &client = Client::Instance();

    void SetUp() override
    {
        HttpInit(server.HostPort().c_str());
        client.SetAuthUser(User());
        while (!engine.PopWindow())
            ;
        engine.SetSurface(&surface);
        engine.Begin(Graphics::Width, Graphics::Height);
        engine.SetFpsLimit(60);
        engine.FeedMouseMove(0, 0);
    }
    void TearDown() override
    {
        while (!engine.PopWindow())
            ;
        engine.SetSurface(nullptr);
        client.SetAuthUser(User());
        HttpDone();
    }

    void Mode(const std::string &mode)
    {
        int status = 0, length = 0;
        std::free(HttpSimpleGet(server.Url("/fixture/mode/" + mode).c_str(), &status, &length));
        ASSERT_EQ(status, 200);
    }
    // Every call of the service is answered with this body from now on.
    void CustomBody(const std::string &body)
    {
        int status = 0, length = 0;
        std::free(HttpSimplePost(server.Url("/fixture/body").c_str(), body.data(), int(body.size()), &status,
                                 &length));
        ASSERT_EQ(status, 200);
        Mode("custom");
    }
    // The fixture serves these bytes as the save data of that id.
    void ServeSave(int id, const std::vector<char> &bytes)
    {
        int status = 0, length = 0;
        std::free(HttpSimplePost(server.Url("/fixture/save/" + std::to_string(id)).c_str(), bytes.data(),
                                 int(bytes.size()), &status, &length));
        ASSERT_EQ(status, 200);
    }
    void LogIn(int id = 42, const char *name = "sandy")
    {
        User user(id, name);
        user.SessionID = "sid-9";
        client.SetAuthUser(user);
    }

    // Ticks the engine (and so the current window) until done() holds; false after ten seconds.
    template<class Done>
    bool TickUntil(Done done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            engine.Tick();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // The paths (and queries) of the requests received so far, sorted, without the host of the
    // proxy-form request line and without the avatar pictures and save thumbnails, which the avatar
    // and save buttons fetch by themselves as they tick.
    std::vector<std::string> Paths(bool clear = true) const
    {
        std::vector<std::string> paths;
        for (auto &recorded : server.Requests())
        {
            std::string line = recorded.bytes.substr(0, recorded.bytes.find("\r\n"));
            size_t start = line.find(' ') + 1;
            std::string target = line.substr(start, line.find(' ', start) - start);
            if (target.rfind("http://", 0) == 0)
                target = target.substr(target.find('/', 7));
            const bool thumbnail = target.size() > 10 && target.compare(target.size() - 10, 10, "_small.kwj") == 0;
            if (target.rfind("/avatars/", 0) != 0 && !thumbnail)
                paths.push_back(target);
        }
        std::sort(paths.begin(), paths.end());
        if (clear)
            server.ClearRequests();
        return paths;
    }
    // The request that asked for this path, or an empty text.
    std::string RequestFor(const std::string &path) const
    {
        for (auto &recorded : server.Requests())
            if (recorded.bytes.find(path + " HTTP") != std::string::npos)
                return recorded.bytes;
        return std::string();
    }

    // Draws the current windows and writes the surface to the tests' output folder, to look at.
    void WritePicture(const char *name)
    {
        engine.Draw();
        ImageBuffer frame(surface.Data(), Graphics::Width, Graphics::Height);
        auto png = EncodePNG(frame);
        std::ofstream(std::filesystem::path(SABLIX_TEST_OUTPUT) / name, std::ios::binary)
            .write(reinterpret_cast<const char *>(png.data()), std::streamsize(png.size()));
    }

    uint32_t At(int x, int y) const { return surface.Data()[y * Graphics::Width + x] & 0xFFFFFF; }
    // Dismisses (Escape) the message windows a step left above the screen under test and returns the
    // texts each of them showed, joined by " | ", one entry per window.
    std::vector<std::string> DismissAbove(ui::Window *screen)
    {
        std::vector<std::string> shown;
        for (int guard = 0; guard < 10 && engine.GetWindow() && engine.GetWindow() != screen; ++guard)
        {
            std::string joined;
            for (auto &text : updatetest::DialogTexts(engine.GetWindow()))
                joined += (joined.empty() ? "" : " | ") + text;
            shown.push_back(joined);
            engine.Tick(); // a window takes input from its first tick on
            engine.FeedKeyPress(27, 0, false, false, false, false);
            engine.Tick();
        }
        return shown;
    }
};
}
