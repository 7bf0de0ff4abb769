#pragma once
// A game screen with the real script interface behind it, its view current on the engine, and helpers
// to run a chunk and read a global back.
#include <gtest/gtest.h>

#include <memory>

#include <lua.hpp>

#include "../game/GameTestSupport.h"
#include "core/ImageWriters.h"
#include "game/controller/GameController.h"
#include "core/ImageBuffer.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "script/LuaScriptInterface.h"

namespace luatest
{
class GameScreen : public gametest::Fixture
{
protected:
    std::unique_ptr<GameController> controller;
    LuaScriptInterface *lua = nullptr;
    lua_State *L = nullptr;

    void SetUp() override
    {
        gametest::Fixture::SetUp();
        controller = std::make_unique<GameController>(
            [](GameController *c, GameModel *m) { return std::make_unique<LuaScriptInterface>(c, m); }, *client);
        lua = static_cast<LuaScriptInterface *>(controller->GetScriptInterface());
        L = lua->State();
        engine.PushWindow(controller->GetView());
        engine.Tick();
    }
    void TearDown() override
    {
        // Script windows still shown go first: the controller deletes its view only when it is current.
        while (engine.GetWindow() && engine.GetWindow() != controller->GetView())
            engine.PopWindow();
        controller.reset();
        gametest::Fixture::TearDown();
    }

    // The error text, empty when the chunk ran.
    std::string Run(const std::string &code)
    {
        std::string error;
        if (luaL_loadbuffer(L, code.data(), code.size(), "=test") || lua_pcall(L, 0, 0, 0))
        {
            error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(not a string)";
            lua_pop(L, 1);
        }
        return error;
    }
    // The value of an expression as the console shows it.
    std::string Eval(const std::string &expression)
    {
        EXPECT_EQ(lua->Command(String(expression.c_str())), 0) << expression << ": " << lua->GetLastError().ToUtf8();
        return lua->GetLastError().ToUtf8();
    }
    std::deque<String> Log() const { return controller->GetModel()->GetLog(); }
    // The surface as a PNG in the tests' output directory, to look at.
    void WriteShot(const std::string &name)
    {
        const ByteVector png = EncodePNG(*surface.CaptureFrame());
        std::FILE *file = std::fopen((std::string(SABLIX_TEST_OUTPUT "/") + name + ".png").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
        std::fclose(file);
    }
    void Click(int x, int y)
    {
        engine.FeedMouseMove(x, y);
        engine.FeedMouseDown(x, y, 1);
        engine.FeedMouseUp(x, y, 1);
    }
};
}
