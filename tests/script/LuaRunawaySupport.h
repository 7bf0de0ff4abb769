#pragma once
// What the tests of scripts that run away inside the engine's built-ins share: a guard that ends the test
// program when a case never comes back, the wall time a runaway may take, the end of the error it stops
// with, and a chunk's results as texts, alike for the engine's own state and the program's, so the two can
// be compared.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <lua.hpp>

#include "core/String.h"
#include "script/LuaTimeLimit.h"

namespace runawaytest
{
// The run-time limit and a second: a runaway stopped anywhere within the limit comes back by then.
constexpr auto Allowed = std::chrono::milliseconds(LuaTimeLimit::LimitMilliseconds + 1000);

inline bool EndsWith(const String &text, const char *end)
{
    const String tail = ByteString(end).FromUtf8();
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Ends the test program with a word when a case does not come back, instead of holding the run until the
// test driver's time-out.
class HangGuard
{
public:
    HangGuard(std::string what, std::chrono::seconds patience) : text(std::move(what))
    {
        watcher = std::thread([this, patience] {
            std::unique_lock<std::mutex> hold(lock);
            if (!wake.wait_for(hold, patience, [this] { return done; }))
            {
                std::fprintf(stderr, "still running after %lld s: %s\n", (long long)patience.count(), text.c_str());
                std::_Exit(3);
            }
        });
    }
    ~HangGuard()
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            done = true;
        }
        wake.notify_one();
        watcher.join();
    }
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;

private:
    std::string text;
    std::mutex lock;
    std::condition_variable wake;
    bool done = false;
    std::thread watcher;
};

// The values from `from` up as texts with their types ("error: ..." for a failure), alike for both states.
inline std::vector<std::string> Texts(lua_State *L, int from)
{
    std::vector<std::string> texts;
    for (int index = from; index <= lua_gettop(L); index++)
    {
        size_t length = 0;
        const int type = lua_type(L, index);
        if (type == LUA_TSTRING || type == LUA_TNUMBER)
        {
            const char *text = lua_tolstring(L, index, &length);
            texts.push_back(std::string(lua_typename(L, type)) + " " + std::string(text, length));
        }
        else
            texts.push_back(lua_typename(L, type));
    }
    return texts;
}

inline std::vector<std::string> Results(lua_State *L, const std::string &code)
{
    const int top = lua_gettop(L);
    std::vector<std::string> texts;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=case") || lua_pcall(L, 0, LUA_MULTRET, 0))
        texts.push_back(std::string("error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "(not a text)"));
    else
        texts = Texts(L, top + 1);
    lua_settop(L, top);
    return texts;
}
}
