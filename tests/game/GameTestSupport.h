#pragma once
// What the game screen's tests share: a private, empty data directory entered for the test (so the
// preferences are those the test writes), a client reading it, and the window engine started around a
// surface of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include <json/json.h>

#include "client/Client.h"
#include "graphics/Graphics.h"
#include "ui/Engine.h"
#include "support/core/DataDirectory.h"

namespace gametest
{
// The preference file as the program left it.
inline Json::Value ReadPreferenceFile()
{
    std::ifstream in("sablix.pref", std::ios::binary);
    Json::Value tree;
    Json::CharReaderBuilder builder;
    std::string errors;
    if (!Json::parseFromStream(builder, in, &tree, &errors))
        throw std::runtime_error("unreadable preference file: " + errors);
    return tree;
}

class Fixture : public ::testing::Test
{
protected:
    DataDirectory directory;
    Graphics surface;
    ui::Engine &engine = ui::Engine::Instance();
    // Made in SetUp, after a test's preference file may have been written by WritePreferences.
    std::unique_ptr<Client> client;

    void SetUp() override
    {
        while (!engine.PopWindow())
            ;
        // A pop leaves the engine deaf until its next tick; ticking with no window clears that (and
        // deletes what an earlier test left flagged) without dispatching anything, so the first event
        // a test feeds arrives whatever ran before it in this process.
        engine.Tick();
        engine.SetSurface(&surface);
        engine.Begin(Graphics::Width, Graphics::Height);
        engine.SetFpsLimit(60);
        engine.FeedMouseMove(0, 0);
        // Not a first run: that would put the desktop-integration question over the game screen.
        std::ofstream("sablix.pref", std::ios::binary) << "{}";
        client = std::make_unique<Client>();
    }
    void TearDown() override
    {
        while (!engine.PopWindow())
            ;
        engine.SetSurface(nullptr);
    }
    // Replaces the preference file and reads it again into a fresh client.
    void WritePreferences(const std::string &json)
    {
        std::ofstream("sablix.pref", std::ios::binary) << json;
        client = std::make_unique<Client>();
    }
    uint32_t At(int x, int y) const { return surface.Data()[y * Graphics::Width + x]; }
};
}
