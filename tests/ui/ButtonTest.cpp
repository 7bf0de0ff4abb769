/*
 * Drives buttons, check boxes and copy buttons with mouse input and compares what their actions
 * record and what they draw. Most tests put components in the fixture's window and feed the
 * engine, so that hovering, pressing and releasing take the same path as real input. The actions
 * write into tallies owned by the test, and colours are read back from single pixels after a draw.
 * Because the pointer stays where the last step left it, tests move it away before they check a
 * state without hover.
 */
#include "UiTest.h"

#include "ui/Button.h"
#include "ui/Checkbox.h"
#include "ui/Clipboard.h"
#include "ui/CopyTextButton.h"
#include "ui/Label.h"

namespace
{
class ButtonTest : public uitest::Fixture
{
protected:
    // A full-screen window made current, so that input goes through the engine as the front end feeds it.
    ui::Window window { ui::Point(0, 0), ui::Point(629, 424) };
    void SetUp() override
    {
        Fixture::SetUp();
        window.MakeCurrent();
        engine.Tick();
    }
    void Move(int x, int y) { engine.FeedMouseMove(x, y); }
    // The pointer is moved to the spot first, so the button is already hovered when the press
    // arrives.
    void Press(int x, int y, int button) { Move(x, y), engine.FeedMouseDown(x, y, button); }
    void Release(int x, int y, int button) { Move(x, y), engine.FeedMouseUp(x, y, button); }
    uint32_t Rgb(int x, int y) const { return At(x, y) & 0xFFFFFF; }
    // White at the alpha over black, as the surface blends it.
    uint32_t White(int alpha)
    {
        // Blended by the real drawing code on a surface of its own, so the expected value follows
        // its rounding.
        Graphics scratch;
        scratch.FillRect(0, 0, 1, 1, 255, 255, 255, alpha);
        return scratch.Data()[0] & 0xFFFFFF;
    }
};

// Kept by the test and not by the action, because the action is handed over to the button. Declare
// it before a button that lives on the stack, so that it outlives the button.
struct Counts
{
    int actions = 0, alts = 0, enters = 0;
    std::vector<bool> toggledSeen;
};

class Counter : public ui::ButtonAction
{
public:
    explicit Counter(Counts &counts_) : counts(counts_) {}
    // The toggle state is noted while the action runs, which shows whether the flip came before
    // it.
    void OnAction(ui::Button *b) override { ++counts.actions, counts.toggledSeen.push_back(b->IsToggled()); }
    void OnAltAction(ui::Button *) override { ++counts.alts; }
    void OnMouseEnter(ui::Button *) override { ++counts.enters; }

private:
    Counts &counts;
};

// The width for the text is 60, or 38 with an icon. The cut at 38 keeps eight 'a': the eighth
// spans 35 to 40 with its middle short of 38, the ninth's middle lies past 42. The cut at 22 keeps
// four, as the fifth spans 20 to 25 with its middle past 22.
TEST(ButtonLayout, LongTextsAreCutToTheRoomWithFullStops)
{
    // 'a' is 5 pixels wide, 'i' 4, 'm' 8; a text measures its widths minus 1.
    struct Case
    {
        const char *text;
        bool icon;
        const char *shown;
    } cases[] = {
        { "aaaaaaaaaaa..", false, "aaaaaaaaaaa.." },    // measures 60: exactly the width, kept
        { "aaaaaaaaaami", false, "aaaaaaaa..." },       // 61: cut where a glyph's middle reaches 38
        { "aaaaaaaaaaaaaaaa", false, "aaaaaaaa..." },   // 79
        { "aaaaaaai", true, "aaaaaaai" },               // 38: the icon's room, kept
        { "aaaaaaaa", true, "aaaa..." },                // 39: cut at 22
        { "", false, "" },
    };
    for (const Case &c : cases)
    {
        ui::Button button(ui::Point(0, 0), ui::Point(60, 20), String(c.text));
        if (c.icon)
            button.SetIcon(1);
        EXPECT_EQ(button.GetDisplayText(), String(c.shown)) << c.text;
        // Only the displayed text is shortened; the button still gives back the full one.
        EXPECT_EQ(button.GetText(), String(c.text));
    }
    // The layout follows later changes of the text.
    ui::Button button(ui::Point(0, 0), ui::Point(60, 20), String("a"));
    // The button starts with a text that fits, so the cut one can only come from a new layout in
    // SetText.
    button.SetText(String("aaaaaaaaaaaaaaaa"));
    EXPECT_EQ(button.GetDisplayText(), String("aaaaaaaa..."));
}

TEST_F(ButtonTest, AClickRunsOnlyWhenPressAndReleaseLandOnTheButton)
{
    // Button A at (10, 10) and B at (100, 10), both 60 x 20; "out" is a point on neither.
    enum Step { PressA, ReleaseA, RightPressA, RightReleaseA, ReleaseB, Out, BackInA, Disable };
    // Leaving the button ends a left click for good, even if the pointer comes back before the
    // release. A right click survives the same detour, so the two middle cases expect 0 actions
    // but 1 alternative action.
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        int actions, alts;
    } cases[] = {
        { "left click", { PressA, ReleaseA }, 1, 0 },
        { "right click", { RightPressA, RightReleaseA }, 0, 1 },
        { "left, out and back in", { PressA, Out, BackInA, ReleaseA }, 0, 0 },
        { "right, out and back in", { RightPressA, Out, BackInA, RightReleaseA }, 0, 1 },
        { "left press on A, release on B", { PressA, ReleaseB }, 0, 0 },
        { "release without a press", { ReleaseA }, 0, 0 },
        { "disabled", { Disable, PressA, ReleaseA, RightPressA, RightReleaseA }, 0, 0 },
    };
    for (const Case &c : cases)
    {
        // New tallies and new buttons for each case, so that no press or count carries over.
        Counts a, b;
        auto *buttonA = new ui::Button(ui::Point(10, 10), ui::Point(60, 20), String("A"));
        auto *buttonB = new ui::Button(ui::Point(100, 10), ui::Point(60, 20), String("B"));
        buttonA->SetAction(new Counter(a));
        buttonB->SetAction(new Counter(b));
        window.AddComponent(buttonA);
        window.AddComponent(buttonB);
        // The previous case may have left the pointer on A, where the new button would start out
        // hovered.
        Move(300, 300);
        for (Step s : c.steps)
            switch (s)
            {
            // (20, 20) lies in A, which covers x 10 to 69 and y 10 to 29; (110, 20) lies in B.
            // Mouse button 1 is the left one and 3 the right.
            case PressA: Press(20, 20, 1); break;
            case ReleaseA: Release(20, 20, 1); break;
            case RightPressA: Press(20, 20, 3); break;
            case RightReleaseA: Release(20, 20, 3); break;
            case ReleaseB: Release(110, 20, 1); break;
            case Out: Move(300, 300); break;
            case BackInA: Move(20, 20); break;
            case Disable: buttonA->enabled = false; break;
            }
        EXPECT_EQ(a.actions, c.actions) << c.name;
        EXPECT_EQ(a.alts, c.alts) << c.name;
        // B must stay silent even when a press that began on A is released over it.
        EXPECT_EQ(b.actions + b.alts, 0) << c.name;
        // The later index goes first, so that A is still at index 0 for the next call.
        window.RemoveComponent(1);
        window.RemoveComponent(0);
        engine.Tick();
    }
}

TEST_F(ButtonTest, DoActionOnlyForAnEnabledButton)
{
    Counts counts;
    ui::Button button(ui::Point(0, 0), ui::Point(60, 20));
    button.DoAction();  // no action: nothing to run
    button.SetAction(new Counter(counts));
    button.DoAction();
    button.DoAltAction();
    button.enabled = false;
    button.DoAction();
    button.DoAltAction();
    // Four calls were made with an action set, two of them while disabled; one of each kind
    // counts.
    EXPECT_EQ(counts.actions, 1);
    EXPECT_EQ(counts.alts, 1);
}

TEST_F(ButtonTest, AToggleButtonFlipsBeforeItsActionRuns)
{
    Counts counts;
    auto *button = new ui::Button(ui::Point(10, 10), ui::Point(60, 20), String("T"));
    button->SetAction(new Counter(counts));
    button->SetToggleMode(true);
    window.AddComponent(button);
    // The first click turns the button on and the second off. Had the action run before the flip,
    // it would have seen false, then true.
    for (int i = 0; i < 2; ++i)
        Press(20, 20, 1), Release(20, 20, 1);
    EXPECT_EQ(counts.toggledSeen, (std::vector<bool> { true, false }));
    EXPECT_FALSE(button->IsToggled());
    button->SetToggled(true);
    // Setting the mode clears the toggled state, even when the mode was already on.
    button->SetToggleMode(true);
    EXPECT_FALSE(button->IsToggled());
}

TEST_F(ButtonTest, EachStateDrawsItsOwnColours)
{
    auto *button = new ui::Button(ui::Point(10, 10), ui::Point(60, 20), String("x"));
    Counts counts;
    button->SetAction(new Counter(counts));
    // Each background differs from the others in all three channels, so a wrong choice of state
    // cannot match by chance.
    button->style.backgroundNormal = ui::Colour(1, 2, 3);
    button->style.backgroundHover = ui::Colour(4, 5, 6);
    button->style.backgroundActive = ui::Colour(7, 8, 9);
    button->style.backgroundDisabled = ui::Colour(10, 11, 12);
    button->style.borderNormal = ui::Colour(100, 0, 0);
    button->style.borderDisabled = ui::Colour(0, 100, 0);
    window.AddComponent(button);
    // (12, 12) is background inside the border. (10, 10) and (69, 29) are opposite corners: the
    // button ends at 10 + 60 - 1 = 69 and 10 + 20 - 1 = 29.
    auto check = [&](uint32_t background, uint32_t border, const char *state) {
        engine.Draw();
        EXPECT_EQ(Rgb(12, 12), background) << state;
        EXPECT_EQ(Rgb(10, 10), border) << state;
        EXPECT_EQ(Rgb(69, 29), border) << state;
    };
    check(0x010203, 0x640000, "normal");
    Move(20, 20);
    EXPECT_EQ(counts.enters, 1);
    // The white border here and the 0xEBEBEB one below are not set by the test; they are the
    // button's own defaults.
    check(0x040506, 0xFFFFFF, "hover");
    engine.FeedMouseDown(20, 20, 1);
    check(0x070809, 0xEBEBEB, "armed");
    engine.FeedMouseUp(20, 20, 1);
    check(0x040506, 0xFFFFFF, "released");
    button->SetToggleMode(true);
    button->SetToggled(true);
    // The pointer still rests on the button, so this shows that toggled wins over hovered. The
    // next check shows that disabled wins over both.
    check(0x070809, 0xEBEBEB, "toggled");
    button->enabled = false;
    check(0x0A0B0C, 0x006400, "disabled");

    // Only the sides whose flags are set are drawn.
    button->enabled = true;
    // With toggling off and the pointer away, the border has its normal colour again, 100 red or
    // 0x64.
    button->SetToggleMode(false);
    Move(300, 300);
    button->style.borderTop = 0;
    button->style.borderRight = 0;
    engine.Draw();
    // One point on each side, clear of the corners, where two sides meet and one could hide the
    // other's absence. Top and right are gone, left and bottom remain.
    EXPECT_EQ(Rgb(30, 10), 0u);
    EXPECT_EQ(Rgb(69, 20), 0u);
    EXPECT_EQ(Rgb(10, 20), 0x640000u);
    EXPECT_EQ(Rgb(30, 29), 0x640000u);
}

class HintWindow : public ui::Window
{
public:
    using ui::Window::Window;
    // Each hint's position and text in the order of the calls, recorded instead of shown.
    std::vector<std::pair<ui::Point, String>> hints;
    void ShowHint(ui::Point p, String text) override { hints.emplace_back(p, text); }
};

TEST_F(ButtonTest, TheToolTipIsAskedForWhileThePointerRests)
{
    HintWindow hintWindow(ui::Point(0, 0), ui::Point(629, 424));
    hintWindow.MakeCurrent();
    engine.Tick();
    auto *button = new ui::Button(ui::Point(10, 10), ui::Point(60, 20), String("x"), String("tip"));
    auto *box = new ui::Checkbox(ui::Point(10, 40), ui::Point(60, 16), String("box"), String("box tip"));
    auto *silent = new ui::Button(ui::Point(10, 70), ui::Point(60, 20), String("y"));
    hintWindow.AddComponent(button);
    hintWindow.AddComponent(box);
    hintWindow.AddComponent(silent);
    // The three heights fall on the button, the check box and the button without a tip, in that
    // order.
    for (int y : { 20, 45, 75 })
    {
        Move(20, y);
        engine.Tick();
    }
    button->enabled = false;
    Move(20, 20);
    engine.Tick();
    // Four stops give two hints: the button without a tip asks for none, nor does the first button
    // once disabled.
    ASSERT_EQ(hintWindow.hints.size(), 2u);
    // The hint is placed by the component's top left corner, (10, 10), and not by the pointer at
    // (20, 20).
    EXPECT_EQ(hintWindow.hints[0].first, ui::Point(10, 10));
    EXPECT_EQ(hintWindow.hints[0].second, String("tip"));
    EXPECT_EQ(hintWindow.hints[1].first, ui::Point(10, 40));
    EXPECT_EQ(hintWindow.hints[1].second, String("box tip"));
}

class Toggles : public ui::CheckboxAction
{
public:
    explicit Toggles(std::vector<bool> &seen_) : seen(seen_) {}
    // The box has already flipped when this runs, so the new state is recorded.
    void OnToggled(ui::Checkbox *box) override { seen.push_back(box->checked); }

private:
    std::vector<bool> &seen;
};

TEST_F(ButtonTest, ACheckboxFlipsOnAnyButtonAndDrawsItsState)
{
    std::vector<bool> seen;
    auto *box = new ui::Checkbox(ui::Point(10, 10), ui::Point(60, 16), String("box"));
    box->SetAction(new Toggles(seen));
    window.AddComponent(box);
    // Hovering changes the frame's strength, so the pointer is kept away for the resting look.
    Move(300, 300);
    engine.Draw();
    EXPECT_EQ(Rgb(12, 12), White(200));  // the frame
    EXPECT_EQ(Rgb(17, 17), 0u);
    // Three clicks, one with each mouse button, starting unchecked: on, off, on. A button that was
    // ignored would shorten the list.
    for (int button : { 1, 3, 2 })
        Press(20, 15, button), Release(20, 15, button);
    EXPECT_EQ(seen, (std::vector<bool> { true, false, true }));
    EXPECT_TRUE(box->checked);
    Move(300, 300);
    engine.Draw();
    EXPECT_EQ(Rgb(17, 17), 0xFFFFFFu);
    // Hovered and unchecked: a faint square and a full-strength frame.
    box->checked = false;
    Move(20, 15);
    engine.Draw();
    EXPECT_EQ(Rgb(17, 17), White(170));
    EXPECT_EQ(Rgb(12, 12), 0xFFFFFFu);
    // A disabled check box looks the same; its window no longer lets clicks through.
    box->enabled = false;
    engine.Draw();
    EXPECT_EQ(Rgb(17, 17), White(170));
    Press(20, 15, 1), Release(20, 15, 1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ButtonTest, ACheckboxWithAnIconDrawsNoText)
{
    ui::Checkbox box(ui::Point(0, 0), ui::Point(60, 16), String("WWWW"));
    // Counts the lit pixels in columns 18 to 59 and rows 4 to 13, where the text goes. The surface
    // is cleared each time, so that nothing from an earlier draw is counted.
    auto textPixels = [&] {
        surface.Clear();
        box.Draw(ui::Point(0, 0));
        int lit = 0;
        for (int y = 4; y < 14; ++y)
            for (int x = 18; x < 60; ++x)
                lit += Rgb(x, y) != 0;
        return lit;
    };
    EXPECT_GT(textPixels(), 0);
    box.SetIcon(1);
    // Setting the icon also places it, at (16, 3), which reaches into the counted area. So the
    // count with an icon is compared with another count, not with 0.
    EXPECT_EQ(box.iconPosition, ui::Point(16, 3));
    const int withIcon = textPixels();
    box.SetText(String(""));
    EXPECT_EQ(textPixels(), withIcon);  // whatever the icon draws, the text adds nothing
}

TEST_F(ButtonTest, ACopyButtonCopiesItsTextOnAnyButtonAndSaysSoOnItsLabel)
{
    for (int mouseButton : { 1, 2, 3 })
    {
        ui::InstallPlatformHooks({});
        // Emptied on each pass, or the text copied by the previous mouse button would satisfy the
        // check below.
        ui::CopyToClipboard("");
        auto *label = new ui::Label(ui::Point(10, 40), ui::Point(100, 16), String("Click to copy"));
        auto *button = new ui::CopyTextButton(ui::Point(10, 10), ui::Point(60, 20), String("12345"), label);
        window.AddComponent(label);
        window.AddComponent(button);
        EXPECT_EQ(button->style.textNormal, ui::Colour(150, 150, 150));
        Move(20, 20);
        // Hovering the button lights up the label, which is a component of its own: from 150 to
        // 230 grey, and back when the pointer leaves.
        EXPECT_EQ(label->textColour, ui::Colour(230, 230, 230));
        engine.FeedMouseDown(20, 20, mouseButton);
        engine.FeedMouseUp(20, 20, mouseButton);
        EXPECT_EQ(ui::PasteFromClipboard(), "12345") << mouseButton;
        EXPECT_EQ(label->GetText(), String("Copied!"));
        // After a copy, text and border take this colour both at rest and hovered, so the sign of
        // success stays when the pointer moves off.
        const ui::Colour used(180, 230, 180);
        EXPECT_EQ(button->style.textNormal, used);
        EXPECT_EQ(button->style.textHover, used);
        EXPECT_EQ(button->style.borderNormal, used);
        EXPECT_EQ(button->style.borderHover, used);
        Move(300, 300);
        EXPECT_EQ(label->textColour, ui::Colour(150, 150, 150));
        window.RemoveComponent(1);
        window.RemoveComponent(0);
        engine.Tick();
    }
}
}
