#pragma once
// What the script tests share: the game model on a private data directory with one script interface
// (no controller: the tests run headless), and ways to run script text and read its results.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <lua.hpp>

#include "../game/GameTestSupport.h"
#include "game/model/GameModel.h"
#include "script/LuaScriptInterface.h"
#include "sim/Simulation.h"

namespace luatest
{
class Fixture : public gametest::Fixture
{
protected:
    std::unique_ptr<GameModel> model;
    std::unique_ptr<LuaScriptInterface> lua;
    Simulation *sim = nullptr;

    void SetUp() override
    {
        gametest::Fixture::SetUp();
        model = std::make_unique<GameModel>(*client);
        lua = std::make_unique<LuaScriptInterface>(nullptr, model.get());
        sim = model->GetSimulation();
    }
    void TearDown() override
    {
        lua.reset();
        model.reset();
        gametest::Fixture::TearDown();
    }

    lua_State *L() const { return lua->State(); }

    // Runs a chunk; empty on success, else the error's text.
    std::string Exec(const std::string &code)
    {
        lua_State *state = L();
        const int top = lua_gettop(state);
        std::string error;
        if (luaL_loadbuffer(state, code.data(), code.size(), "=test") || lua_pcall(state, 0, 0, 0))
            error = lua_tostring(state, -1) ? lua_tostring(state, -1) : "(error)";
        lua_settop(state, top);
        return error;
    }
    // Runs "return <expression>" and gives the results as the console shows them ("a, b"); an error's
    // text starts with "error: ".
    std::string Eval(const std::string &expression)
    {
        lua_State *state = L();
        const int top = lua_gettop(state);
        const std::string code = "return " + expression;
        std::string result;
        if (luaL_loadbuffer(state, code.data(), code.size(), "=test") || lua_pcall(state, 0, LUA_MULTRET, 0))
            result = std::string("error: ") + (lua_tostring(state, -1) ? lua_tostring(state, -1) : "(error)");
        else
            for (int index = top + 1; index <= lua_gettop(state); index++)
            {
                if (index > top + 1)
                    result += ", ";
                if (lua_isnil(state, index))
                    result += "nil";
                else if (lua_isboolean(state, index))
                    result += lua_toboolean(state, index) ? "true" : "false";
                else
                {
                    lua_pushvalue(state, index);
                    const char *text = lua_tostring(state, -1);
                    result += text ? text : luaL_typename(state, index);
                    lua_pop(state, 1);
                }
            }
        lua_settop(state, top);
        return result;
    }
    // The text of the error that evaluating the expression raised, without its position; "" when none.
    std::string ErrorOf(const std::string &expression)
    {
        std::string result = Eval(expression);
        if (result.rfind("error: ", 0) != 0)
            return "";
        result = result.substr(7);
        // The position of the calling line, when the call was no tail call.
        const size_t colon = result.find(": ");
        return result.rfind("test:", 0) == 0 && colon != std::string::npos ? result.substr(colon + 2) : result;
    }

    // One frame of the simulation as the game screen runs it unpaused.
    void Frame()
    {
        sim->BeginFrame();
        sim->UpdateParticleRange(0, MAX_PARTICLES - 1);
        sim->EndFrame();
    }
};
}
