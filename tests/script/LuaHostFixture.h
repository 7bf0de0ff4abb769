#pragma once
// A script host on a game model without a controller (headless), with the run-time limit's clock and
// prompt replaced: the clock advances one millisecond each time the limit reads it, and the prompt is
// answered by `stopAnswer` and counted.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../game/GameTestSupport.h"
#include "core/Platform.h"
#include "game/model/GameModel.h"
#include "script/LuaScriptInterface.h"
#include "script/LuaTimeLimit.h"

#include <lua.hpp>

namespace scripttest
{
class HostFixture : public gametest::Fixture
{
protected:
    std::unique_ptr<GameModel> model;
    std::unique_ptr<LuaScriptInterface> lua;
    lua_State *L = nullptr;
    // After the real clock's reading at the start, so the engine's last tick is never later.
    int clockBase = 0;
    int clockOffset = 0;
    int prompts = 0;
    bool stopAnswer = true;

    void SetUp() override
    {
        gametest::Fixture::SetUp();
        clockBase = Platform::MonotonicMilliseconds() + 1;
        LuaTimeLimit::SetClock([this] { return clockBase + ++clockOffset; });
        LuaTimeLimit::SetPrompt([this] {
            prompts++;
            return stopAnswer;
        });
        model = std::make_unique<GameModel>(*client);
        lua = std::make_unique<LuaScriptInterface>(nullptr, model.get());
        L = lua->State();
    }
    void TearDown() override
    {
        lua.reset();
        model.reset();
        LuaTimeLimit::SetClock(nullptr);
        LuaTimeLimit::SetPrompt(nullptr);
        gametest::Fixture::TearDown();
    }
    // A console line (UTF-8): its status is checked, its result text returned.
    String Run(const char *line, int expectedStatus = 0)
    {
        EXPECT_EQ(lua->Command(ByteString(line).FromUtf8()), expectedStatus) << line;
        return lua->GetLastError();
    }
    // Runs a chunk protected; returns the error text, empty on success.
    std::string Do(const char *code)
    {
        const int top = lua_gettop(L);
        std::string error;
        if (luaL_loadstring(L, code) || lua_pcall(L, 0, 0, 0))
            error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no text)";
        lua_settop(L, top);
        return error;
    }
    double Number(const char *expression)
    {
        const int top = lua_gettop(L);
        const std::string code = std::string("return ") + expression;
        double value = -12345;
        if (!luaL_loadstring(L, code.c_str()) && !lua_pcall(L, 0, 1, 0))
            value = lua_tonumber(L, -1);
        else
            ADD_FAILURE() << expression << ": " << lua_tostring(L, -1);
        lua_settop(L, top);
        return value;
    }
    // The newest line of the game's log, or empty.
    String LastLog() const
    {
        const auto log = model->GetLog();
        return log.empty() ? String() : log.front();
    }
};
}
