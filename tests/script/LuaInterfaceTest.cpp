// Script widgets and script windows on the real engine: construction, the binding's rules, clicks and
// keys through the window's dispatch, the hooks' order, and who deletes what (run under the sanitizer
// build too).
#include <gtest/gtest.h>

#include "LuaInterfaceFixture.h"
#include "ui/Window.h"

namespace
{
class LuaInterfaceTest : public luatest::GameScreen
{
protected:
    std::string Calls() { return Eval("table.concat(calls, ',')"); }
    bool LogHas(const std::string &text)
    {
        for (const String &line : Log())
            if (line.ToUtf8().find(text) != std::string::npos)
                return true;
        return false;
    }
};

constexpr int KeyEscape = 27, KeyReturn = 13, KeypadEnter = 0x40000058;
}

TEST_F(LuaInterfaceTest, ClassesAndConstructors)
{
    EXPECT_EQ(Eval("type(Button), type(Window), interface.Button, Button.new == getmetatable(Button).__call"),
        "table, table, nil, true");
    EXPECT_EQ(Run("b = Button()"), "");
    EXPECT_EQ(Eval("b:position()"), "0, 0");
    EXPECT_EQ(Eval("b:size()"), "10, 10");
    EXPECT_EQ(Eval("b:text()"), "");
    // The dot form without the class: the first number takes the class's place.
    EXPECT_EQ(Run("d = Button.new(10, 20, 30, 40)"), "");
    EXPECT_EQ(Eval("d:position()"), "20, 30");
    EXPECT_EQ(Eval("d:size()"), "40, 10");
    EXPECT_EQ(Eval("Button.new()"), "");
    EXPECT_EQ(Eval("getmetatable(b) == Button, (pcall(setmetatable, b, {}))"), "true, false");
    EXPECT_EQ(Eval("tostring(Label()):match('^Label %(.+%)$') ~= nil"), "true");

    EXPECT_NE(Run("Label.text(b)").find("Label expected"), std::string::npos);
    EXPECT_NE(Run("ui.addComponent(Window())").find("Component expected"), std::string::npos);
    EXPECT_NE(Run("ui.addComponent(5)").find("Component expected"), std::string::npos);
    EXPECT_NE(Run("Button(0, 0, 10, 10, {})"), "");
    EXPECT_NE(Run("b:action()"), "");
    EXPECT_NE(Run("b:position('a', 1)"), "");
    EXPECT_NE(Run("b:visible(1)"), "");
}

TEST_F(LuaInterfaceTest, WidgetProperties)
{
    EXPECT_EQ(Run(R"--(
        c = Checkbox(1, 2, 30, 10, "box")
        c:action(function() ran = true end)
        c:checked(0)
        l = Label(0, 0, 50, 10, "x")
        l:text(12)
        s = Slider(0, 0, 100, 10)
        p = ProgressBar(0, 0, 50, 10, 150, "busy")
        t = Textbox(0, 0, 50, 12, "text", "hint")
        t:readonly(true)
        b = Button(0, 0, 20, 20, "go")
        b:enabled(false)
        b:visible(false)
        b:size(40, 30)
    )--"), "");
    EXPECT_EQ(Eval("c:checked(), ran, c:text(), l:text()"), "true, nil, box, 12");
    EXPECT_EQ(Run("s:value(-5)"), "");
    EXPECT_EQ(Eval("s:value()"), "0");
    EXPECT_EQ(Run("s:value(1000)"), "");
    EXPECT_EQ(Eval("s:value(), s:steps()"), "10, 10");
    EXPECT_EQ(Run("s:steps(4)"), "");
    EXPECT_EQ(Eval("s:value(), s:steps()"), "4, 4");
    EXPECT_EQ(Eval("p:progress(), p:status()"), "100, busy");
    EXPECT_EQ(Run("p:progress(-1) p:status(7)"), "");
    EXPECT_EQ(Eval("p:progress(), p:status()"), "-1, 7");
    EXPECT_EQ(Eval("t:text(), t:readonly(), b:enabled(), b:visible(), b:size()"), "text, true, false, false, 40, 30");
    EXPECT_NE(Run("l:text({})"), "");
    EXPECT_EQ(Eval("l:text()"), "12");
    EXPECT_NE(Run("b:text(5)"), "");
    EXPECT_EQ(Eval("b:text()"), "go");
    EXPECT_EQ(Run("b:text('\\255')"), "");
    EXPECT_EQ(Eval("b:text() == '\\195\\191'"), "true");
}

// A script window with a button, a check box and a text box: clicks and typing through the engine's
// dispatch run the script's functions with the widget first.
TEST_F(LuaInterfaceTest, ClicksAndTypingRunTheCallbacks)
{
    EXPECT_EQ(Run(R"--(
        calls = {}
        w = Window(100, 100, 200, 100)
        b = Button(10, 10, 60, 20, "Press")
        b:action(function(self) calls[#calls + 1] = "button:" .. tostring(self == b) end)
        c = Checkbox(10, 40, 60, 16, "Tick")
        c:action(function(self, checked) calls[#calls + 1] = "check:" .. tostring(checked) end)
        t = Textbox(10, 70, 100, 16)
        t:onTextChanged(function(self) calls[#calls + 1] = "text:" .. self:text() end)
        w:addComponent(b) w:addComponent(c) w:addComponent(t)
        ui.showWindow(w)
    )--"), "");
    ASSERT_NE(engine.GetWindow(), controller->GetView());
    engine.Tick();
    Click(130, 120);
    Click(115, 145);
    Click(115, 145);
    Click(130, 175);
    engine.FeedTextInput(String("hi"));
    EXPECT_EQ(Calls(), "button:true,check:true,check:false,text:hi");
    EXPECT_EQ(Eval("t:text()"), "hi");

    EXPECT_EQ(Run("b:action(nil)"), "");
    Click(130, 120);
    EXPECT_EQ(Eval("#calls"), "4");
}

TEST_F(LuaInterfaceTest, CallbackErrorsAreLoggedAndTheNextEventCallsAgain)
{
    EXPECT_EQ(Run(R"--(
        count = 0
        b = Button(10, 10, 60, 20, "Press")
        b:action(function() count = count + 1 error({}) end)
        ui.addComponent(b)
        b = nil
        collectgarbage()
        collectgarbage()
    )--"), "");
    // Dropped by the script, the button stays on the game screen and keeps working.
    Click(20, 20);
    Click(20, 20);
    EXPECT_EQ(Eval("count"), "2");
    EXPECT_TRUE(LogHas("table: 0x"));
}

TEST_F(LuaInterfaceTest, WindowHooksComeInTheToolkitsOrder)
{
    EXPECT_EQ(Run(R"--(
        calls = {}
        local function note(name) return function(...) calls[#calls + 1] = name .. "(" .. table.concat({...}, " ") .. ")" end end
        local function notes(name) return function(...)
            local parts = {} for i, v in ipairs({...}) do parts[i] = tostring(v) end
            calls[#calls + 1] = name .. "(" .. table.concat(parts, " ") .. ")" end end
        w = Window(100, 100, 200, 100)
        w:onKeyPress(notes("key"))
        w:onTryExit(function() calls[#calls + 1] = "tryexit" if closeOnExit then ui.closeWindow(w) end end)
        w:onTryOkay(note("tryokay"))
        w:onMouseDown(note("down"))
        w:onBlur(note("blur"))
        w:onFocus(note("focus"))
        ui.showWindow(w)
        ui.showWindow(w)
    )--"), "");
    ui::Window *window = engine.GetWindow();
    ASSERT_NE(window, controller->GetView());
    engine.Tick();
    engine.FeedKeyPress(KeyReturn, 40, false, false, false, false);
    engine.FeedKeyPress(KeypadEnter, 88, false, false, false, false);
    engine.FeedKeyPress('a', 4, true, true, false, false);
    engine.FeedMouseDown(10, 10, 1);
    engine.FeedKeyPress(KeyEscape, 41, false, false, false, false);
    EXPECT_EQ(Calls(), "key(13 40 false false false),tryokay(),key(1073741912 88 false false false),tryokay(),"
                       "key(97 4 true false false),down(10 10 1),tryexit,key(27 41 false false false),tryexit");
    // Neither Escape nor a press outside closes a script window by itself.
    EXPECT_EQ(engine.GetWindow(), window);

    // A window shown over it blurs it; it has the focus again when that one closes.
    EXPECT_EQ(Run("calls = {} other = Window(5, 5, 20, 20) ui.showWindow(other) ui.closeWindow(w) ui.closeWindow(other)"), "");
    EXPECT_EQ(engine.GetWindow(), window);
    EXPECT_EQ(Calls(), "blur(),focus()");

    EXPECT_EQ(Run("calls = {} closeOnExit = true"), "");
    engine.Tick();
    engine.FeedKeyPress(KeyEscape, 41, false, false, false, false);
    EXPECT_EQ(Calls(), "key(27 41 false false false),tryexit");
    EXPECT_EQ(engine.GetWindow(), controller->GetView());
}

TEST_F(LuaInterfaceTest, WindowGeometryDrawingAndTicks)
{
    EXPECT_EQ(Run("a = Window(0, 0, 5, 5) b = Window(-5, 3) c = Window(-1, -1, 200, 100)"), "");
    EXPECT_EQ(Eval("a:position()"), "1, 1");
    EXPECT_EQ(Eval("a:size()"), "10, 10");
    EXPECT_EQ(Eval("b:position()"), "1, 3");
    EXPECT_EQ(Run("ui.showWindow(c)"), "");
    EXPECT_EQ(Eval("c:position()"), "214, 162");
    EXPECT_NE(Run("a:position(-1, -1)").find("Invalid position: '-1,-1'"), std::string::npos);
    EXPECT_NE(Run("a:size(9, 100)").find("Invalid size: '9,100'"), std::string::npos);
    EXPECT_NE(Run("a:position('x', 1)"), "");
    EXPECT_EQ(Eval("a:position()"), "1, 1");
    EXPECT_EQ(Eval("a:size()"), "10, 10");

    EXPECT_EQ(Run(R"--(
        ui.closeWindow(c)
        w = Window(100, 100, 50, 50)
        w:onDraw(function() gfx.fillRect(120, 120, 40, 40, 0, 255, 0) end)
        w:addComponent(Label(25, 25, 20, 12, "A"))
        ticks = 0
        w:onTick(function(dt) ticks = ticks + 1 error("tick " .. ticks) end)
        ui.showWindow(w)
    )--"), "");
    surface.Clear();
    for (int y = 90; y < 170; y++)
        for (int x = 90; x < 170; x++)
            surface.Data()[y * Graphics::Width + x] = 0x123456;
    engine.GetWindow()->DispatchDraw();
    // The area blanked (one pixel inside the corner given) and outlined, the script's drawing over it,
    // the widgets over that.
    EXPECT_EQ(At(98, 130), 0x123456u);
    EXPECT_EQ(At(99, 130), 0u);
    EXPECT_EQ(At(100, 130), 0xFFFFFFu);
    EXPECT_EQ(At(110, 110), 0u);
    EXPECT_EQ(At(151, 110), 0u);
    EXPECT_EQ(At(152, 110), 0x123456u);
    EXPECT_EQ(At(130, 140), 0x00FF00u);
    EXPECT_EQ(At(159, 159), 0x00FF00u);
    EXPECT_EQ(At(160, 160), 0x123456u);
    int label = 0;
    for (int y = 125; y < 137; y++)
        for (int x = 125; x < 145; x++)
            label += At(x, y) != 0x00FF00u;
    EXPECT_GT(label, 0);
    WriteShot("script_window_draw");
    engine.Tick();
    engine.Tick();
    EXPECT_EQ(Eval("ticks"), "2");
    EXPECT_TRUE(LogHas("tick 1"));
    EXPECT_TRUE(LogHas("tick 2"));
}

// Each widget is deleted once, by its binding: windows only borrow them, whatever the order in which
// the windows and the state go.
TEST_F(LuaInterfaceTest, WindowsBorrowWidgetsAndNeverDeleteThem)
{
    EXPECT_EQ(Run(R"--(
        count = 0
        w1 = Window(10, 10, 100, 100)
        w2 = Window(200, 10, 100, 100)
        b = Button(10, 10, 30, 20, "B")
        b:action(function() count = count + 1 end)
        w1:addComponent(b)
        w1:addComponent(b)
        ui.showWindow(w1)
    )--"), "");
    ui::Window *first = engine.GetWindow();
    EXPECT_EQ(first->ComponentCount(), 1);
    // Added elsewhere, it moves.
    EXPECT_EQ(Run("w2:addComponent(b)"), "");
    EXPECT_EQ(first->ComponentCount(), 0);
    EXPECT_EQ(Run("ui.closeWindow(w1) ui.showWindow(w2)"), "");
    ui::Window *second = engine.GetWindow();
    EXPECT_EQ(second->ComponentCount(), 1);
    engine.Tick();
    Click(215, 25);
    EXPECT_EQ(Eval("count"), "1");
    EXPECT_EQ(Run("w2:removeComponent(b) w2:removeComponent(b)"), "");
    EXPECT_EQ(second->ComponentCount(), 0);

    // A window finalised by hand hands its widgets back; they keep working elsewhere.
    EXPECT_EQ(Run("ui.addComponent(b) w2:addComponent(Label(0, 0, 10, 10, 'kept')) debug.getmetatable(w2).__gc(w2)"), "");
    EXPECT_EQ(engine.GetWindow(), controller->GetView());
    EXPECT_NE(Run("ui.showWindow(w2)"), "");
    engine.Tick();
    Click(20, 20);
    EXPECT_EQ(Eval("count"), "2");

    // Left on the game screen and in a script window at the end: the view and the windows go before
    // the state closes, each widget is deleted once.
    EXPECT_EQ(Run("w3 = Window(10, 10, 50, 50) w3:addComponent(Slider()) w3:addComponent(Textbox()) ui.addComponent(Checkbox())"), "");
}

TEST_F(LuaInterfaceTest, WidgetFinalisedInItsOwnCallbackGoesAfterTheEvent)
{
    EXPECT_EQ(Run(R"--(
        w = Window(100, 100, 200, 100)
        b = Button(10, 10, 60, 20, "Press")
        b:action(function(self) debug.getmetatable(self).__gc(self) done = true end)
        w:addComponent(b)
        s = Slider(10, 40, 100, 10)
        s:onValueChanged(function(self) ui.removeComponent(self) w:removeComponent(self) debug.getmetatable(self).__gc(self) end)
        w:addComponent(s)
        w:onTryExit(function() debug.getmetatable(w).__gc(w) exited = true end)
        ui.showWindow(w)
    )--"), "");
    ui::Window *window = engine.GetWindow();
    engine.Tick();
    Click(130, 120);
    EXPECT_EQ(Eval("done"), "true");
    EXPECT_EQ(window->ComponentCount(), 1);
    EXPECT_NE(Run("b:text()"), "");
    EXPECT_EQ(Run("debug.getmetatable(b).__gc(b)"), "");

    // A removal stops the window's walk until the next tick.
    engine.Tick();
    engine.FeedMouseMove(170, 145);
    engine.FeedMouseDown(170, 145, 1);
    engine.FeedMouseMove(180, 145);
    engine.FeedMouseUp(180, 145, 1);
    EXPECT_EQ(window->ComponentCount(), 0);
    EXPECT_NE(Run("s:value()"), "");

    // The window finalised inside its own hook stops, closes and goes when its dispatch ends.
    engine.FeedKeyPress(KeyEscape, 41, false, false, false, false);
    EXPECT_EQ(Eval("exited"), "true");
    EXPECT_EQ(engine.GetWindow(), controller->GetView());
}
