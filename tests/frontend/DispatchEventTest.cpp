/*
 * Feeds hand-made SDL events to DispatchEvent and checks what reaches the windows of the UI
 * engine. A root window writes the input it receives into a log of short texts, which the tests
 * compare. The fixture pushes that root before the test body and ticks the engine after an event,
 * so that a dialog opened by one event is ready for the next. Dialogs are answered through the
 * engine directly, past the dispatcher.
 */
#include "frontend/Frontend.h"
#include "ui/ConfirmPrompt.h"
#include "ui/ErrorMessage.h"
#include "ui/UiTest.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

class RecordingRoot : public ui::Window
{
public:
    explicit RecordingRoot(Log &log_) : ui::Window({ 0, 0 }, { 629, 424 }), log(log_) {}

protected:
    void OnMouseDown(int x, int y, int b) override { Note("down", x, y, b); }
    void OnMouseUp(int x, int y, int b) override { Note("up", x, y, b); }
    // The relative motion is dropped; a constant 0 fills the last place so that mouse entries
    // share one format.
    void OnMouseMove(int x, int y, int, int) override { Note("move", x, y, 0); }
    void OnMouseWheel(int x, int y, int d) override { Note("wheel", x, y, d); }
    void OnKeyPress(int key, int, bool repeat, bool shift, bool ctrl, bool alt) override
    {
        log.push_back("key " + std::to_string(key) + (repeat ? " repeat" : "") + (shift ? " shift" : "") +
                      (ctrl ? " ctrl" : "") + (alt ? " alt" : ""));
    }
    void OnTextInput(String text) override
    {
        std::string codes;
        for (char32_t c : text)
            codes += " " + std::to_string(unsigned(c));
        log.push_back("text" + codes);
    }

private:
    void Note(const char *what, int x, int y, int v)
    {
        log.push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(v));
    }
    Log &log;
};

class DispatchEventTest : public uitest::Fixture
{
protected:
    Log log;
    // Keeps a reference to log, which therefore has to be declared, and so constructed, first.
    RecordingRoot root { log };

    static void SetUpTestSuite()
    {
        // SDL reads the driver name during SDL_Init, so it has to be set before. The dummy driver
        // needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override
    {
        uitest::Fixture::SetUp();
        // The front-end state outlives a test, so the last mouse position is put back here. The
        // tick lets input through after the push, and clearing the log removes what the push
        // itself caused.
        Frontend() = FrontendState();
        engine.PushWindow(&root);
        engine.Tick();
        log.clear();
    }

    // Input right after a push is dropped until the next tick, as the engine does.
    void Send(const SDL_Event &event)
    {
        DispatchEvent(event);
        engine.Tick();
    }
    static SDL_Event Key(SDL_Keycode key, uint16_t mod, bool repeat = false)
    {
        SDL_Event e {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event Button(uint32_t type, int x, int y, int button = SDL_BUTTON_LEFT)
    {
        SDL_Event e {};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        e.button.button = uint8_t(button);
        return e;
    }
    static SDL_Event Motion(int x, int y)
    {
        SDL_Event e {};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event Wheel(int amount, bool flipped)
    {
        SDL_Event e {};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = amount;
        // A horizontal amount that must not show up in the log: the expected entries hold the
        // vertical one alone.
        e.wheel.x = 7;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    }
    static SDL_Event Quit()
    {
        SDL_Event e {};
        e.type = SDL_QUIT;
        return e;
    }
    // Answers (and so deletes) whatever dialog is current.
    void Answer(int key)
    {
        engine.FeedKeyPress(key, 0, false, false, false, false);
        engine.Tick();
    }
};

TEST_F(DispatchEventTest, MousePositionsBeforeAndAfterTheFirstMotion)
{
    // Before any motion, a release and the wheel use the last known position (0, 0), a press its own.
    Send(Button(SDL_MOUSEBUTTONDOWN, 30, 40));
    Send(Button(SDL_MOUSEBUTTONUP, 31, 41));
    Send(Wheel(2, false));
    // A flipped wheel has its sign turned round, so 2 arrives as -2.
    Send(Wheel(2, true));
    EXPECT_EQ(log, (Log { "down 30 40 1", "up 0 0 1", "wheel 0 0 2", "wheel 0 0 -2" }));
    log.clear();

    Send(Motion(100, 120));
    Send(Button(SDL_MOUSEBUTTONDOWN, 110, 130, SDL_BUTTON_RIGHT));
    Send(Button(SDL_MOUSEBUTTONUP, 111, 131, SDL_BUTTON_RIGHT));
    // The wheel takes its position from the last release, 111 131, and not from the motion before
    // it.
    Send(Wheel(-1, false));
    EXPECT_EQ(log, (Log { "move 100 120 0", "down 110 130 3", "up 111 131 3", "wheel 111 131 -1" }));
    EXPECT_EQ(Frontend().lastMouseX, 111);
    EXPECT_EQ(Frontend().lastMouseY, 131);
}

TEST_F(DispatchEventTest, CtrlQOpensTheExitPromptAndItsRepeatsAreKeys)
{
    for (uint16_t mod : { uint16_t(KMOD_LCTRL), uint16_t(KMOD_RCTRL | KMOD_LSHIFT), uint16_t(KMOD_LCTRL | KMOD_RALT) })
    {
        Send(Key(SDLK_q, mod));
        // The prompt must be checked before it is answered, since answering deletes it. Without
        // one, Escape would go to the root window.
        auto *prompt = dynamic_cast<ConfirmPrompt *>(engine.GetWindow());
        ASSERT_NE(prompt, nullptr) << mod;
        // Escape cancels: the program goes on.
        Answer(SDLK_ESCAPE);
        EXPECT_EQ(engine.GetWindow(), &root);
        EXPECT_TRUE(engine.Running());
    }
    // The root window saw no key, only the mouse move every uncovered window gets.
    for (const std::string &entry : log)
        EXPECT_EQ(entry, "move 0 0 0");
    log.clear();

    // A held Ctrl+Q sends repeats; they pass as ordinary keys, so no second prompt opens. 113 and
    // 97 are the codes of q and a.
    Send(Key(SDLK_q, KMOD_LCTRL, true));
    Send(Key(SDLK_q, KMOD_NONE));
    Send(Key(SDLK_a, KMOD_LSHIFT | KMOD_LALT));
    EXPECT_EQ(log, (Log { "key 113 repeat ctrl", "key 113", "key 97 shift alt" }));
    EXPECT_EQ(engine.GetWindow(), &root);
}

TEST_F(DispatchEventTest, ConfirmingTheExitPromptStopsTheEngine)
{
    Send(Key(SDLK_q, KMOD_LCTRL));
    Answer(SDLK_RETURN);
    EXPECT_FALSE(engine.Running());
    EXPECT_EQ(engine.GetWindow(), &root);
}

TEST_F(DispatchEventTest, WindowSystemQuit)
{
    // With fast quit on, the quit event ends the loop even though a dialog is open.
    engine.SetFastQuit(true);
    new ErrorMessage("Error", "a dialog", nullptr);
    engine.Tick();
    Send(Quit());
    EXPECT_FALSE(engine.Running());
    // The message is still there: dismiss it so that it deletes itself.
    Answer(SDLK_ESCAPE);

    // The loop was stopped above, so the engine is started again; the root window stays in place.
    engine.Begin(629, 424);
    engine.SetFastQuit(false);
    auto *message = new ErrorMessage("Error", "a dialog", nullptr);
    engine.Tick();
    // The dialog is taken away without its own handlers running; the program goes on.
    Send(Quit());
    EXPECT_TRUE(engine.Running());
    EXPECT_EQ(engine.GetWindow(), &root);
    // The dialog did not get to delete itself, so the pointer kept by the test is freed here.
    delete message;
    // With only the root window left, the quit ends the loop.
    Send(Quit());
    EXPECT_FALSE(engine.Running());
    engine.SetFastQuit(true);
}

TEST_F(DispatchEventTest, TextInputIsDecodedLeniently)
{
    SDL_Event e {};
    e.type = SDL_TEXTINPUT;
    // C3 A9 is decoded to 233, and the invalid FF passes as 255 instead of spoiling the whole
    // text.
    std::strcpy(e.text.text, "a\xC3\xA9\xFF");
    Send(e);
    EXPECT_EQ(log, (Log { "text 97 233 255" }));
}

TEST_F(DispatchEventTest, KeyReleaseAndOtherEvents)
{
    SDL_Event e {};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_b;
    Send(e);
    // Both events are swallowed: they leave no entry in the log and do not stop the loop.
    SDL_Event other {};
    other.type = SDL_DROPFILE;
    Send(other);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(engine.Running());
}
}
