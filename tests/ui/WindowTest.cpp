#include "UiTest.h"

#include "ui/Button.h"

#include <algorithm>
#include <memory>

namespace
{
class WindowTest : public uitest::Fixture
{
};
using uitest::Probe;
using Log = std::vector<std::string>;

bool Has(const Log &log, const std::string &entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

Log Only(const Log &log, const std::string &prefix)
{
    Log out;
    for (const std::string &e : log)
        if (e.rfind(prefix, 0) == 0)
            out.push_back(e);
    return out;
}

// A window that records its own hooks and requests, and can tell when it is deleted.
class RecordingWindow : public ui::Window
{
public:
    RecordingWindow(Log &log_, bool *deleted_ = nullptr)
        : ui::Window(ui::Point(100, 100), ui::Point(200, 200)), log(log_), deleted(deleted_) {}
    ~RecordingWindow() override
    {
        if (deleted)
            *deleted = true;
    }

protected:
    void OnMouseDown(int x, int y, int) override { log.push_back("window Down " + std::to_string(x) + " " + std::to_string(y)); }
    void OnMouseUp(int, int, int) override { log.push_back("window Up"); }
    void OnMouseMove(int, int, int, int) override { log.push_back("window Move"); }
    void OnMouseWheel(int, int, int) override { log.push_back("window Wheel"); }
    void OnKeyPress(int key, int, bool, bool, bool, bool) override { log.push_back("window Key " + std::to_string(key)); }
    void OnTextInput(String) override { log.push_back("window Text"); }
    void OnTick(float) override { log.push_back("window Tick"); }
    void OnCancelRequest(int source) override
    {
        log.push_back("window Cancel " + std::to_string(source));
        ui::Window::OnCancelRequest(source);
    }
    void OnConfirmRequest(int source) override
    {
        log.push_back("window Confirm " + std::to_string(source));
        ui::Window::OnConfirmRequest(source);
    }

private:
    Log &log;
    bool *deleted;
};

class CountingAction : public ui::ButtonAction
{
public:
    explicit CountingAction(int &count_) : count(count_) {}
    void OnAction(ui::Button *) override { ++count; }

private:
    int &count;
};

// Two overlapping probes: a at window-local (10, 10) and b, added later, at (30, 30), both 50 x 50.
struct Overlap
{
    Log log;
    RecordingWindow window { log };
    Probe *a = new Probe(log, "a", ui::Point(10, 10), ui::Point(50, 50));
    Probe *b = new Probe(log, "b", ui::Point(30, 30), ui::Point(50, 50));
    Overlap()
    {
        window.AddComponent(a);
        window.AddComponent(b);
    }
};

TEST_F(WindowTest, PressFocusesTheTopmostAndEveryLiveComponentHearsTheButton)
{
    Overlap o;
    o.window.DispatchMouseDown(100 + 40, 100 + 45, 1);
    EXPECT_EQ(o.log, (Log { "b PressInside 10 15", "b Down 40 45", "a Down 40 45", "window Down 140 145" }));
    EXPECT_EQ(o.window.GetFocused(), o.b);
    o.log.clear();
    o.window.DispatchMouseUp(140, 145, 1);
    EXPECT_EQ(o.log, (Log { "b ReleaseInside 10 15", "b Up 40 45", "a Up 40 45", "window Up" }));
    EXPECT_EQ(o.window.GetFocused(), o.b);

    // A press on nothing clears the focus; inside the window it is no cancel request.
    o.log.clear();
    o.window.DispatchMouseDown(100 + 150, 100 + 150, 1);
    EXPECT_EQ(o.window.GetFocused(), nullptr);
    EXPECT_FALSE(Has(o.log, "window Cancel 0"));
}

TEST_F(WindowTest, MovesEnterBothOverlappingComponentsAndHoverTheEarliest)
{
    Overlap o;
    o.window.DispatchMouseMove(100 + 40, 100 + 45, 40, 45);
    EXPECT_EQ(o.log, (Log { "b Moved 10 15", "b MovedInside 10 15", "b Enter 10 15", "a Moved 30 35",
                            "a MovedInside 30 35", "a Enter 30 35", "window Move" }));
    EXPECT_EQ(o.window.GetHovered(), o.a);

    // Out of a only: a leaves, b stays hovered-over; the hovered component is then b.
    o.log.clear();
    o.window.DispatchMouseMove(100 + 70, 100 + 70, 30, 25);
    EXPECT_TRUE(Has(o.log, "a Leave 60 60"));
    EXPECT_FALSE(Has(o.log, "b Enter 40 40"));
    EXPECT_EQ(o.window.GetHovered(), o.b);

    // Off every component: the hovered component stays.
    o.window.DispatchMouseMove(100 + 190, 100 + 190, 120, 120);
    EXPECT_EQ(o.window.GetHovered(), o.b);
}

TEST_F(WindowTest, HiddenComponentOnTopLetsButtonsThroughButTakesTheWheel)
{
    Overlap o;
    o.b->visible = false;
    o.window.DispatchMouseDown(140, 145, 1);
    EXPECT_EQ(Only(o.log, "a"), (Log { "a PressInside 30 35", "a Down 40 45" }));
    EXPECT_TRUE(Only(o.log, "b").empty());
    o.log.clear();
    o.window.DispatchMouseWheel(140, 145, 1);
    EXPECT_EQ(o.log, (Log { "a Wheel 30 35", "window Wheel" }));

    // Disabled the same way; neither moves nor keys reach it.
    o.b->visible = true;
    o.b->enabled = false;
    o.log.clear();
    o.window.SetFocus(o.b);
    o.window.DispatchKeyPress('x', 0, false, false, false, false);
    o.window.DispatchMouseMove(140, 145, 1, 1);
    EXPECT_TRUE(Only(o.log, "b").empty());
}

TEST_F(WindowTest, KeysAndTextGoToTheFocusedLiveComponent)
{
    Overlap o;
    o.window.SetFocus(o.a);
    o.window.DispatchKeyPress('q', 0, false, false, false, false);
    o.window.DispatchKeyRelease('q', 0, false, false, false, false);
    o.window.DispatchTextInput(String("q"));
    EXPECT_EQ(o.log, (Log { "a Key 113 0", "window Key 113", "a KeyUp 113 0", "a Text 0 0", "window Text" }));
}

TEST_F(WindowTest, TickHoversTheTopmostEnabledUnderTheMouseAndTicksEveryComponent)
{
    Overlap o;
    o.b->visible = false;
    engine.FeedMouseMove(140, 145);
    o.log.clear();
    o.window.DispatchTick(1);
    EXPECT_EQ(o.log, (Log { "b Hover 10 15", "a Tick 0 0", "b Tick 0 0", "window Tick" }));
}

TEST_F(WindowTest, DrawPutsTheHoveredAndThenTheFocusedComponentOnTop)
{
    Log log;
    ui::Window window(ui::Point(5, 6), ui::Point(100, 100));
    Probe *first = new Probe(log, "first", ui::Point(0, 0), ui::Point(10, 10));
    Probe *second = new Probe(log, "second", ui::Point(10, 0), ui::Point(10, 10));
    Probe *third = new Probe(log, "third", ui::Point(20, 0), ui::Point(10, 10));
    for (Probe *p : { first, second, third })
        window.AddComponent(p);
    window.SetFocus(first);
    window.DispatchMouseMove(5 + 12, 6 + 2, 12, 2);
    log.clear();
    window.DispatchDraw();
    EXPECT_EQ(log, (Log { "third Draw 25 6", "second Draw 15 6", "first Draw 5 6" }));
}

TEST_F(WindowTest, AddingUnderTheMouseEntersAtOnceExceptOnTheLeftOrTopEdge)
{
    Log log;
    ui::Window window(ui::Point(100, 100), ui::Point(200, 200));
    engine.FeedMouseMove(115, 115);
    window.AddComponent(new Probe(log, "inside", ui::Point(10, 10), ui::Point(20, 20)));
    window.AddComponent(new Probe(log, "edge", ui::Point(15, 0), ui::Point(20, 40)));
    EXPECT_EQ(log, (Log { "inside Enter 5 5" }));

    // A component that already has a window is not added again.
    ui::Component *c = window.ComponentAt(0);
    window.AddComponent(c);
    EXPECT_EQ(window.ComponentCount(), 2);
}

// Both forms of Add adopt at once, in call order; one set up before its adoption is entered with the
// rectangle it was given then, as AddComponent would.
TEST_F(WindowTest, AddMakesOrAdoptsAComponentAndHandsItBack)
{
    Log log;
    ui::Window window(ui::Point(100, 100), ui::Point(200, 200));
    engine.FeedMouseMove(115, 115);
    Probe &made = window.Add<Probe>(log, "made", ui::Point(10, 10), ui::Point(20, 20));
    auto prepared = std::make_unique<Probe>(log, "prepared", ui::Point(150, 150), ui::Point(20, 20));
    prepared->position = ui::Point(12, 12);
    Probe &adopted = window.Add(std::move(prepared));
    ui::Button &button = window.Add<ui::Button>({ 150, 150 }, { 10, 10 }, "b");

    ASSERT_EQ(window.ComponentCount(), 3);
    const ui::Component *expected[] = { &made, &adopted, &button };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(window.ComponentAt(i), expected[i]) << i;
        EXPECT_EQ(window.ComponentAt(i)->GetParentWindow(), &window) << i;
    }
    EXPECT_EQ(log, (Log { "made Enter 5 5", "prepared Enter 3 3" }));
}

TEST_F(WindowTest, EnterAndEscapeReachTheOkayAndCancelButtonsEvenWithHooksStopped)
{
    Log log;
    RecordingWindow window(log);
    int okays = 0, cancels = 0;
    auto *okay = new ui::Button(ui::Point(0, 0), ui::Point(50, 16), String("OK"));
    auto *cancel = new ui::Button(ui::Point(60, 0), ui::Point(50, 16), String("Cancel"));
    okay->SetAction(new CountingAction(okays));
    cancel->SetAction(new CountingAction(cancels));
    window.AddComponent(okay);
    window.AddComponent(cancel);
    window.SetOkayButton(okay);
    window.SetCancelButton(cancel);

    // Outside the window: a cancel request of source 0, which runs nothing by default.
    window.DispatchMouseDown(50, 50, 1);
    EXPECT_TRUE(Has(log, "window Cancel 0"));
    EXPECT_EQ(cancels, 0);
    // The right and bottom edge lines count as inside.
    log.clear();
    window.DispatchMouseDown(100 + 200, 100, 1);
    window.DispatchMouseDown(100, 100 + 200, 1);
    EXPECT_FALSE(Has(log, "window Cancel 0"));

    window.StopDispatch();
    window.DispatchKeyPress(13, 0, false, false, false, false);
    window.DispatchKeyPress(0x40000058, 0, false, false, false, false);
    window.DispatchKeyPress(27, 0, false, false, false, false);
    EXPECT_EQ(okays, 2);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(Has(log, "window Key 13"));

    // A focused component that used the key does not keep it from the okay button; a disabled okay
    // button runs nothing.
    window.DispatchTick(1);
    window.SetFocus(cancel);
    window.DispatchKeyPress(13, 0, false, false, false, false);
    EXPECT_EQ(okays, 3);
    okay->enabled = false;
    window.DispatchKeyPress(13, 0, false, false, false, false);
    EXPECT_EQ(okays, 3);
}

TEST_F(WindowTest, WindowMarkedForDeletionInsideItsEventIsDeletedBeforeTheDispatchReturns)
{
    Log log;
    bool deleted = false;
    auto *window = new RecordingWindow(log, &deleted);
    Probe *beneath = new Probe(log, "beneath", ui::Point(10, 10), ui::Point(50, 50));
    Probe *top = new Probe(log, "top", ui::Point(10, 10), ui::Point(50, 50));
    window->AddComponent(beneath);
    window->AddComponent(top);
    top->react = [window](const std::string &event) {
        if (event == "PressInside")
            window->MarkForDeletion();
    };
    window->DispatchMouseDown(120, 120, 1);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(log, (Log { "top PressInside 10 10" }));
}

// Each event in turn: the component that receives it deletes itself from inside the call. Nothing
// touches it again (the sanitizer build checks that), the walk goes on to the other component, and
// the next events reach that one as usual.
TEST_F(WindowTest, ComponentDeletingItselfDuringItsOwnEventIsNeverTouchedAgain)
{
    const std::vector<std::pair<std::string, std::function<void(ui::Window &)>>> events = {
        { "Moved", [](ui::Window &w) { w.DispatchMouseMove(120, 120, 5, 5); } },
        { "MovedInside", [](ui::Window &w) { w.DispatchMouseMove(120, 120, 5, 5); } },
        { "Enter", [](ui::Window &w) { w.DispatchMouseMove(120, 120, 50, 50); } },
        { "Leave", [](ui::Window &w) { w.DispatchMouseMove(250, 250, 100, 100); } },
        { "PressInside", [](ui::Window &w) { w.DispatchMouseDown(120, 120, 1); } },
        { "Down", [](ui::Window &w) { w.DispatchMouseDown(120, 120, 1); } },
        { "ReleaseInside", [](ui::Window &w) { w.DispatchMouseUp(120, 120, 1); } },
        { "Up", [](ui::Window &w) { w.DispatchMouseUp(120, 120, 1); } },
        { "WheelInside", [](ui::Window &w) { w.DispatchMouseWheel(120, 120, 1); } },
        { "Wheel", [](ui::Window &w) { w.DispatchMouseWheel(120, 120, 1); } },
        { "Key", [](ui::Window &w) { w.DispatchKeyPress(13, 0, false, false, false, false); } },
        { "KeyUp", [](ui::Window &w) { w.DispatchKeyRelease(13, 0, false, false, false, false); } },
        { "Text", [](ui::Window &w) { w.DispatchTextInput(String("x")); } },
        { "Hover", [](ui::Window &w) { w.DispatchTick(1); } },
        { "Tick", [](ui::Window &w) { w.DispatchTick(1); } },
    };
    engine.FeedMouseMove(120, 120);
    for (const auto &[event, deliver] : events)
    {
        Log log;
        RecordingWindow window(log);
        Probe *other = new Probe(log, "other", ui::Point(0, 0), ui::Point(100, 100));
        Probe *victim = new Probe(log, "victim", ui::Point(0, 0), ui::Point(100, 100));
        window.AddComponent(other);
        window.AddComponent(victim);
        window.SetFocus(victim);
        if (event == "Leave")
            window.DispatchMouseMove(200 - 50 + 5, 200 - 50 + 5, 1, 1);
        const std::string trigger = event;
        victim->react = [&window, trigger](const std::string &e) {
            if (e == trigger)
                window.RemoveComponent(1);
        };
        log.clear();
        deliver(window);
        ASSERT_EQ(window.ComponentCount(), 1) << event;
        EXPECT_EQ(window.GetFocused(), nullptr) << event;
        EXPECT_NE(window.GetHovered(), victim) << event;
        // Every mouse event and tick walks on to the other component; keys and text go to one.
        const bool walked = event != "Key" && event != "KeyUp" && event != "Text";
        EXPECT_EQ(Only(log, "other").empty(), !walked) << event;
        log.clear();
        window.DispatchMouseDown(120, 120, 1);
        EXPECT_TRUE(Has(log, "other PressInside 20 20")) << event;
        EXPECT_EQ(window.GetFocused(), other) << event;
        window.DispatchTick(1);
        EXPECT_TRUE(Has(log, "other Tick 0 0")) << event;
    }
}

// Removals from inside a walk, whichever component goes and whoever removes it: every component still
// listed gets the event once, a removed one no more, one added meanwhile waits for the next event.
TEST_F(WindowTest, RemovingDuringAWalkNeitherSkipsNorRepeats)
{
    struct Case
    {
        const char *name;
        int remover;  // the probe whose tick removes
        int removed;  // the probe it removes, by index at that moment
        bool readd;   // handed back and added again at the end
    };
    const Case cases[] = {
        { "an earlier one", 1, 0, false },
        { "a later one", 1, 2, false },
        { "itself", 1, 1, false },
        { "itself, added again", 1, 1, true },
        { "an earlier one, added again", 2, 0, true },
    };
    for (const Case &c : cases)
    {
        Log log;
        RecordingWindow window(log);
        std::vector<Probe *> probes;
        for (int i = 0; i < 4; ++i)
        {
            probes.push_back(new Probe(log, "p" + std::to_string(i), ui::Point(0, 0), ui::Point(5, 5)));
            window.AddComponent(probes.back());
        }
        bool done = false;
        probes[c.remover]->react = [&, c](const std::string &event) {
            if (event != "Tick" || done)
                return;
            done = true;
            if (c.readd)
            {
                ui::Component *gone = window.ComponentAt(c.removed);
                window.RemoveComponent(gone);
                gone->AttachToWindow(nullptr);
                window.AddComponent(gone);
            }
            else
                window.RemoveComponent(c.removed);
            window.AddComponent(new Probe(log, "late", ui::Point(0, 0), ui::Point(5, 5)));
        };
        engine.FeedMouseMove(600, 400);
        window.DispatchTick(1);
        Log expected;
        for (int i = 0; i < 4; ++i)
            if (c.readd || i != c.removed || i <= c.remover)
                expected.push_back("p" + std::to_string(i) + " Tick 0 0");
        EXPECT_EQ(Only(log, "p"), expected) << c.name;
        EXPECT_TRUE(Only(log, "late").empty()) << c.name;
        // The next tick is whole: every component listed now, the late one too.
        log.clear();
        window.DispatchTick(1);
        EXPECT_EQ(Only(log, "p").size() + Only(log, "late").size(), size_t(window.ComponentCount())) << c.name;
        EXPECT_EQ(window.ComponentCount(), c.readd ? 5 : 4) << c.name;
    }
}

// The window's own tick hook rebuilds a list: the next tick still reaches the widgets, hover included.
TEST_F(WindowTest, RemovingFromTheTickHookKeepsTheNextTickWhole)
{
    Log log;
    class Rebuilding : public ui::Window
    {
    public:
        Rebuilding() : ui::Window(ui::Point(0, 0), ui::Point(100, 100)) {}
        void OnTick(float) override
        {
            if (ComponentCount() > 1)
                RemoveComponent(ComponentCount() - 1);
        }
    } window;
    window.AddComponent(new Probe(log, "kept", ui::Point(0, 0), ui::Point(50, 50)));
    window.AddComponent(new Probe(log, "row", ui::Point(60, 60), ui::Point(10, 10)));
    engine.FeedMouseMove(10, 10);
    window.DispatchTick(1);
    log.clear();
    window.DispatchTick(1);
    EXPECT_EQ(log, (Log { "kept Hover 10 10", "kept Tick 0 0" }));
    window.DispatchMouseDown(10, 10, 1);
    EXPECT_EQ(window.GetFocused(), window.ComponentAt(0));
}

TEST_F(WindowTest, RemovingByPointerHandsTheComponentBack)
{
    Log log;
    ui::Window window(ui::Point(0, 0), ui::Point(100, 100));
    auto *p = new Probe(log, "p", ui::Point(0, 0), ui::Point(10, 10));
    window.AddComponent(p);
    window.SetFocus(p);
    window.RemoveComponent(p);
    EXPECT_EQ(window.ComponentCount(), 0);
    EXPECT_EQ(window.GetFocused(), nullptr);
    Probe stranger(log, "s", ui::Point(0, 0), ui::Point(1, 1));
    window.RemoveComponent(&stranger);
    delete p;
}

// A lent component is listed once, moves between windows and goes back to its owner whole, whichever
// way it leaves; one handed over during its own event lives until the window's next tick.
TEST_F(WindowTest, LentComponentsAreNeverDeletedByTheWindow)
{
    Log log;
    auto first = std::make_unique<ui::Window>(ui::Point(0, 0), ui::Point(100, 100));
    ui::Window second(ui::Point(0, 0), ui::Point(100, 100));
    Probe lent(log, "lent", ui::Point(0, 0), ui::Point(10, 10));
    first->AddLentComponent(&lent);
    first->AddLentComponent(&lent);
    EXPECT_EQ(first->ComponentCount(), 1);
    second.AddLentComponent(&lent);
    EXPECT_EQ(first->ComponentCount(), 0);
    EXPECT_EQ(lent.GetParentWindow(), &second);
    second.RemoveComponent(0);
    EXPECT_EQ(lent.GetParentWindow(), nullptr);
    first->AddLentComponent(&lent);
    first.reset();
    EXPECT_EQ(lent.GetParentWindow(), nullptr);

    bool deleted = false;
    RecordingWindow window(log, &deleted);
    auto *doomed = new Probe(log, "doomed", ui::Point(0, 0), ui::Point(100, 100));
    window.AddLentComponent(doomed);
    doomed->react = [&](const std::string &e) {
        if (e == "PressInside")
            window.DeleteAfterEvent(doomed);
    };
    window.DispatchMouseDown(120, 120, 1);
    EXPECT_EQ(window.ComponentCount(), 0);
    EXPECT_TRUE(Has(log, "window Down 120 120"));
    window.DispatchTick(1);
    log.clear();
    window.DispatchTick(1);
    EXPECT_TRUE(Only(log, "doomed").empty());
}
}
