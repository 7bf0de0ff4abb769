// A script window's start and exit hooks on the real engine: showing a window runs onInitialized once it
// is current, after the window beneath was blurred; closing it runs onExit once it is off the stack,
// before the window beneath has the focus again.
#include <gtest/gtest.h>

#include "LuaInterfaceFixture.h"
#include "ui/Window.h"

namespace
{
class LuaWindowLifecycleTest : public luatest::GameScreen
{
protected:
    std::string Calls() { return Eval("table.concat(calls, ',')"); }
};
}

TEST_F(LuaWindowLifecycleTest, ShowingAndClosingRunTheStartAndExitHooksInTheStacksOrder)
{
    EXPECT_EQ(Run(R"--(
        calls = {}
        local function watch(w, name)
            for _, hook in ipairs({ "Initialized", "Exit", "Focus", "Blur" }) do
                w["on" .. hook](w, function(...)
                    calls[#calls + 1] = name .. ":" .. hook:lower() .. "(" .. select("#", ...) .. ")"
                end)
            end
        end
        a = Window(50, 50, 200, 100) watch(a, "a")
        b = Window(60, 60, 50, 50) watch(b, "b")
        ui.showWindow(a)
        ui.showWindow(a)
        ui.showWindow(b)
        ui.closeWindow(b)
        ui.closeWindow(b)
        ui.closeWindow(a)
    )--"), "");
    EXPECT_EQ(Calls(), "a:initialized(0),a:blur(0),b:initialized(0),b:exit(0),a:focus(0),a:exit(0)");
    EXPECT_EQ(engine.GetWindow(), controller->GetView());

    // Shown again, it starts again; the hook sees it current, and closing it from there works.
    EXPECT_EQ(Run(R"--(
        calls = {}
        a:onInitialized(function() calls[#calls + 1] = "start" if closeAtOnce then ui.closeWindow(a) end end)
        a:onExit(function() calls[#calls + 1] = "exit" end)
        ui.showWindow(a)
    )--"), "");
    EXPECT_NE(engine.GetWindow(), controller->GetView());
    EXPECT_EQ(Run("ui.closeWindow(a) closeAtOnce = true ui.showWindow(a)"), "");
    EXPECT_EQ(Calls(), "start,exit,start,exit");
    EXPECT_EQ(engine.GetWindow(), controller->GetView());
}

// Errors in the hooks are logged and change nothing of the stack.
TEST_F(LuaWindowLifecycleTest, HookErrorsAreLoggedAndTheWindowStillShowsAndCloses)
{
    EXPECT_EQ(Run(R"--(
        w = Window(50, 50, 100, 100)
        w:onInitialized(function() error("no start") end)
        w:onExit(function() error("no exit") end)
        ui.showWindow(w)
    )--"), "");
    EXPECT_NE(engine.GetWindow(), controller->GetView());
    EXPECT_EQ(Run("ui.closeWindow(w)"), "");
    EXPECT_EQ(engine.GetWindow(), controller->GetView());
    std::string log;
    for (const String &line : Log())
        log += line.ToUtf8() + "\n";
    EXPECT_NE(log.find("no start"), std::string::npos) << log;
    EXPECT_NE(log.find("no exit"), std::string::npos) << log;
}
