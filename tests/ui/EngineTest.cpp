#include "UiTest.h"

#include <cmath>

namespace
{
class EngineTest : public uitest::Fixture
{
};
using uitest::Probe;
using Log = std::vector<std::string>;

Log Only(const Log &log, const std::string &prefix)
{
    Log out;
    for (const std::string &e : log)
        if (e.rfind(prefix, 0) == 0)
            out.push_back(e);
    return out;
}

// Records what the engine calls on it, and draws nothing.
class StackWindow : public ui::Window
{
public:
    StackWindow(Log &log_, std::string name_, ui::Point position_, ui::Point size_)
        : ui::Window(position_, size_), log(log_), name(std::move(name_)) {}

protected:
    void OnFocus() override { log.push_back(name + " Focus"); }
    void OnBlur() override { log.push_back(name + " Blur"); }
    void OnMouseMove(int x, int y, int dx, int dy) override
    {
        log.push_back(name + " Move " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(dx) + " " + std::to_string(dy));
    }
    void OnKeyPress(int, int, bool, bool, bool, bool) override { log.push_back(name + " Key"); }

private:
    Log &log;
    std::string name;
};

uint32_t Dimmed(uint32_t colour, int alpha)
{
    Graphics g;
    g.Data()[0] = colour;
    g.FillRect(0, 0, 1, 1, 0, 0, 0, alpha);
    return g.Data()[0];
}

TEST_F(EngineTest, PushCentresAWindowOfMinusOne)
{
    Log log;
    StackWindow window(log, "w", ui::Point(-1, -1), ui::Point(250, 100));
    engine.PushWindow(&window);
    EXPECT_EQ(window.position, ui::Point(189, 162));
    StackWindow half(log, "h", ui::Point(7, -1), ui::Point(250, 101));
    engine.PushWindow(&half);
    EXPECT_EQ(half.position, ui::Point(7, 161));
}

TEST_F(EngineTest, FirstPushSavesNothingAndIgnoresNothing)
{
    Log log;
    StackWindow window(log, "w", ui::Point(10, 10), ui::Point(100, 100));
    window.MakeCurrent();
    EXPECT_FALSE(engine.IgnoringInput());
    engine.FeedKeyPress('a', 0, false, false, false, false);
    EXPECT_EQ(log, (Log { "w Key" }));
    // Drawn over a cleared surface: no saved screen to dim.
    std::fill(surface.Data(), surface.Data() + 10, 0xFFFFFFu);
    engine.Draw();
    EXPECT_EQ(At(0, 0), 0u);
    EXPECT_EQ(engine.DimStep(), 0);
}

TEST_F(EngineTest, CoveringAndUncoveringKeepTheStackAndIgnoreInputUntilTheNextTick)
{
    Log log;
    StackWindow below(log, "below", ui::Point(0, 0), ui::Point(629, 424));
    StackWindow above(log, "above", ui::Point(-1, -1), ui::Point(100, 100));
    below.MakeCurrent();
    engine.FeedMouseMove(30, 40);
    log.clear();
    above.MakeCurrent();
    above.MakeCurrent();  // already current: no second push
    EXPECT_EQ(log, (Log { "below Blur" }));
    EXPECT_EQ(engine.GetWindow(), &above);

    // Dropped until the next tick, but the mouse position is tracked and the next move's deltas start
    // from it.
    log.clear();
    engine.FeedKeyPress('a', 0, false, false, false, false);
    engine.FeedMouseMove(50, 60);
    EXPECT_TRUE(log.empty());
    engine.Tick();
    engine.FeedMouseMove(55, 62);
    EXPECT_EQ(log, (Log { "above Move 55 62 5 2" }));

    // Closing: the window beneath gets the focus and one move from where the mouse was when it was
    // covered.
    log.clear();
    EXPECT_FALSE(below.CloseIfCurrent());
    EXPECT_TRUE(above.CloseIfCurrent());
    EXPECT_EQ(log, (Log { "below Focus", "below Move 55 62 25 22" }));
    EXPECT_EQ(engine.GetWindow(), &below);
    EXPECT_TRUE(engine.IgnoringInput());
    engine.Tick();
    EXPECT_FALSE(engine.IgnoringInput());

    // Nothing beneath: no window is current, and a draw leaves the surface black.
    EXPECT_TRUE(engine.PopWindow());
    EXPECT_EQ(engine.GetWindow(), nullptr);
    std::fill(surface.Data(), surface.Data() + 10, 0xFFFFFFu);
    engine.Draw();
    EXPECT_EQ(At(0, 0), 0u);
}

TEST_F(EngineTest, BackgroundDarkensOverTwentyFramesAndAPopKeepsTheDimming)
{
    Log log;
    StackWindow game(log, "game", ui::Point(0, 0), ui::Point(629, 424));
    StackWindow first(log, "first", ui::Point(-1, -1), ui::Point(100, 100));
    StackWindow second(log, "second", ui::Point(-1, -1), ui::Point(100, 100));
    game.MakeCurrent();
    std::fill(surface.Data(), surface.Data() + Graphics::Width * Graphics::Height, 0xC8C8C8u);
    first.MakeCurrent();

    std::vector<int> alphas;
    for (int frame = 1; frame <= 25; ++frame)
    {
        engine.Draw();
        const int alpha = int(std::floor((1.0 - std::pow(0.98, std::min(frame, 20))) * 255.0));
        alphas.push_back(alpha);
        EXPECT_EQ(At(3, 3), Dimmed(0xC8C8C8u, alpha)) << frame;
    }
    EXPECT_EQ(alphas[0], 5);
    EXPECT_EQ(alphas[1], 10);
    EXPECT_EQ(alphas[9], 46);
    EXPECT_EQ(alphas[19], 84);
    EXPECT_EQ(alphas[24], 84);

    // A second dialog starts dimming its own background anew; closing it shows the first over its saved
    // screen fully darkened at once.
    second.MakeCurrent();
    engine.Draw();
    EXPECT_EQ(engine.DimStep(), 1);
    for (int frame = 0; frame < 30; ++frame)
        engine.Draw();
    second.CloseIfCurrent();
    engine.Draw();
    EXPECT_EQ(At(3, 3), Dimmed(0xC8C8C8u, 84));
}

TEST_F(EngineTest, AFullSizeWindowAtTheOriginGetsAClearedBackground)
{
    Log log;
    StackWindow game(log, "game", ui::Point(0, 0), ui::Point(629, 424));
    StackWindow full(log, "full", ui::Point(0, 0), ui::Point(629, 424));
    game.MakeCurrent();
    std::fill(surface.Data(), surface.Data() + Graphics::Width * Graphics::Height, 0xC8C8C8u);
    full.MakeCurrent();
    engine.Draw();
    EXPECT_EQ(At(3, 3), 0u);
    full.position = ui::Point(1, 0);
    engine.Draw();
    EXPECT_EQ(At(3, 3), Dimmed(0xC8C8C8u, 5));
}

TEST_F(EngineTest, TickStepFollowsTheMeasuredRateUnlessTheCapIsOff)
{
    struct Case
    {
        float limit, fps, step;
    } cases[] = { { 60, 60, 1 }, { 60, 30, 2 }, { 60, 120, 0.5f }, { 2, 30, 1 }, { 1, 200, 1 } };
    for (const Case &c : cases)
    {
        engine.SetFpsLimit(c.limit);
        engine.SetFps(c.fps);
        EXPECT_FLOAT_EQ(engine.GetTickStep(), c.step) << c.limit << " " << c.fps;
        EXPECT_FLOAT_EQ(engine.GetFps(), c.fps);
    }
}

TEST_F(EngineTest, TickReachesTheWindowWithTheStepAndStampsTheClock)
{
    Log log;
    StackWindow window(log, "w", ui::Point(0, 0), ui::Point(10, 10));
    auto *probe = new Probe(log, "p", ui::Point(0, 0), ui::Point(5, 5));
    window.AddComponent(probe);
    window.MakeCurrent();
    engine.Tick();
    EXPECT_EQ(log, (Log { "p Hover 0 0", "p Tick 0 0" }));
    EXPECT_NE(engine.LastTick(), 0);
}

TEST_F(EngineTest, DeletingTheCurrentWindowLeavesTheEngineWithoutIt)
{
    Log log;
    StackWindow below(log, "below", ui::Point(0, 0), ui::Point(629, 424));
    below.MakeCurrent();
    auto *dialog = new StackWindow(log, "dialog", ui::Point(-1, -1), ui::Point(100, 100));
    dialog->MakeCurrent();
    engine.Tick();
    auto *probe = new Probe(log, "closer", ui::Point(0, 0), ui::Point(100, 100));
    dialog->AddComponent(probe);
    probe->react = [dialog](const std::string &event) {
        if (event == "PressInside")
            dialog->MarkForDeletion();
    };
    engine.FeedMouseDown(dialog->position.x + 5, dialog->position.y + 5, 1);
    EXPECT_EQ(engine.GetWindow(), &below);
    engine.Tick();
    engine.Draw();
}

// Records its lifecycle as the engine sees it and can tell when it is deleted.
class LifeWindow : public StackWindow
{
public:
    LifeWindow(Log &log_, std::string name_, ui::Point position_ = ui::Point(-1, -1), ui::Point size_ = ui::Point(100, 100))
        : StackWindow(log_, name_, position_, size_), log(log_), name(std::move(name_)) {}
    ~LifeWindow() override { log.push_back(name + " Deleted"); }

    // As an activity leaves: off the engine when current, deleted after the event.
    void Exit()
    {
        CloseIfCurrent();
        MarkForDeletion();
    }

protected:
    void OnInitialized() override { log.push_back(name + " Initialized"); }
    void OnExit() override { log.push_back(name + " Exit"); }

private:
    Log &log;
    std::string name;
};

Log Without(const Log &log, const std::string &word)
{
    Log out;
    for (const std::string &e : log)
        if (e.find(word) == std::string::npos)
            out.push_back(e);
    return out;
}

TEST_F(EngineTest, PushAndPopTellTheWindowsOfTheirStartAndExitAroundBlurAndFocus)
{
    Log log;
    LifeWindow below(log, "below", ui::Point(0, 0), ui::Point(629, 424));
    LifeWindow above(log, "above");
    below.MakeCurrent();
    above.MakeCurrent();
    above.MakeCurrent();
    EXPECT_FALSE(engine.PopWindow());
    EXPECT_TRUE(engine.PopWindow());
    // Shown again, it starts again.
    above.MakeCurrent();
    EXPECT_TRUE(engine.PopWindow());
    EXPECT_EQ(Without(log, "Move"), (Log { "below Initialized", "below Blur", "above Initialized", "above Exit", "below Focus",
                                      "below Exit", "above Initialized", "above Exit" }));
}

// An activity beneath a prompt leaves from the prompt's answer, after the prompt has closed itself:
// the prompt's dispatch ends, not the activity's, so the engine's next step deletes it.
TEST_F(EngineTest, AWindowClosedDuringAnotherWindowsEventIsDeletedAtTheNextStep)
{
    Log log;
    LifeWindow base(log, "base", ui::Point(0, 0), ui::Point(629, 424));
    base.MakeCurrent();
    auto *activity = new LifeWindow(log, "activity");
    activity->MakeCurrent();
    auto *prompt = new LifeWindow(log, "prompt", ui::Point(10, 10), ui::Point(50, 50));
    prompt->MakeCurrent();
    auto *answer = new Probe(log, "answer", ui::Point(0, 0), ui::Point(50, 50));
    prompt->AddComponent(answer);
    answer->react = [&](const std::string &event) {
        if (event == "ReleaseInside")
        {
            prompt->Exit();
            activity->Exit();
        }
    };
    engine.Tick();
    log.clear();
    engine.FeedMouseUp(20, 20, 1);
    EXPECT_EQ(engine.GetWindow(), &base);
    EXPECT_EQ(Without(Without(log, "Move"), "answer"),
        (Log { "prompt Exit", "activity Focus", "activity Exit", "base Focus", "prompt Deleted" }));
    log.clear();
    engine.Tick();
    EXPECT_EQ(log, (Log { "activity Deleted" }));
    EXPECT_EQ(engine.GetWindow(), &base);
}

// Flagged while covered, from the current window's event: taken off the stack (told of its exit) and
// deleted at the next step; closing the window above then returns past it.
TEST_F(EngineTest, ACoveredWindowFlaggedFromAboveLeavesTheStack)
{
    Log log;
    LifeWindow base(log, "base", ui::Point(0, 0), ui::Point(629, 424));
    base.MakeCurrent();
    // What each push saves: the base's frame, then the middle one's.
    std::fill(surface.Data(), surface.Data() + Graphics::Width * Graphics::Height, 0x204060u);
    auto *middle = new LifeWindow(log, "middle", ui::Point(0, 0), ui::Point(629, 424));
    middle->MakeCurrent();
    std::fill(surface.Data(), surface.Data() + Graphics::Width * Graphics::Height, 0xC0C0C0u);
    LifeWindow top(log, "top");
    top.MakeCurrent();
    engine.Tick();
    auto *probe = new Probe(log, "p", ui::Point(0, 0), ui::Point(100, 100));
    top.AddComponent(probe);
    probe->react = [&](const std::string &event) {
        if (event == "PressInside")
            middle->Exit();
    };
    log.clear();
    engine.FeedMouseDown(top.position.x + 1, top.position.y + 1, 1);
    engine.FeedMouseUp(top.position.x + 1, top.position.y + 1, 1);
    EXPECT_EQ(Without(log, "p "), (Log { "middle Exit", "middle Deleted" }));
    // Drawn over the screen saved when the base was covered, no longer over the deleted one's.
    engine.Draw();
    EXPECT_EQ(At(600, 400), Dimmed(0x204060u, 5));
    log.clear();
    EXPECT_FALSE(engine.PopWindow());
    EXPECT_EQ(engine.GetWindow(), &base);
    EXPECT_EQ(Without(log, "Move"), (Log { "top Exit", "base Focus" }));
}

// A blocking dialog's loop runs inside a handler of the window beneath. Flagged from the dialog's event
// while its own event still runs further out, that window lives until the event ends, then goes.
TEST_F(EngineTest, AWindowFlaggedInsideANestedLoopLivesUntilItsOwnEventEnds)
{
    Log log;
    LifeWindow base(log, "base", ui::Point(0, 0), ui::Point(629, 424));
    base.MakeCurrent();
    auto *opener = new LifeWindow(log, "opener", ui::Point(0, 0), ui::Point(200, 200));
    opener->MakeCurrent();
    auto *button = new Probe(log, "button", ui::Point(0, 0), ui::Point(100, 100));
    opener->AddComponent(button);
    int componentsAfterTheLoop = -1;
    button->react = [&](const std::string &event) {
        if (event != "PressInside")
            return;
        LifeWindow dialog(log, "dialog", ui::Point(300, 300), ui::Point(50, 50));
        dialog.MakeCurrent();
        auto *answer = new Probe(log, "answer", ui::Point(0, 0), ui::Point(50, 50));
        dialog.AddComponent(answer);
        answer->react = [&](const std::string &e) {
            // Flagged while covered, then uncovered: the uncovering dispatches to it must not delete it.
            if (e == "PressInside")
            {
                opener->Exit();
                dialog.CloseIfCurrent();
            }
        };
        // The nested loop: its steps delete nothing while the opener's event is on the stack.
        engine.Tick();
        engine.FeedMouseDown(310, 310, 1);
        engine.Tick();
        engine.Draw();
        componentsAfterTheLoop = opener->ComponentCount();
    };
    engine.Tick();
    engine.FeedMouseDown(5, 5, 1);
    EXPECT_EQ(componentsAfterTheLoop, 1);
    EXPECT_EQ(Without(Only(log, "opener "), "Move"),
        (Log { "opener Initialized", "opener Blur", "opener Focus", "opener Exit", "opener Deleted" }));
    EXPECT_EQ(engine.GetWindow(), &base);
}
}
