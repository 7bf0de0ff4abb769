#include "UiTest.h"

#include "ui/ScrollPanel.h"

#include <algorithm>

namespace
{
using uitest::Probe;
using Log = std::vector<std::string>;

class PanelTest : public uitest::Fixture
{
protected:
    Log log;
    // A full-screen window at the origin, current and accepting input.
    ui::Window window { ui::Point(0, 0), ui::Point(Graphics::Width, Graphics::Height) };
    void SetUp() override
    {
        uitest::Fixture::SetUp();
        window.MakeCurrent();
    }
    int Rows(int x, uint32_t colour) const
    {
        int n = 0;
        for (int y = 0; y < Graphics::Height; ++y)
            n += At(x, y) == colour;
        return n;
    }
};

// Paints its whole rectangle.
class Block : public ui::Component
{
public:
    Block(ui::Point position_, ui::Point size_, uint32_t colour_) : ui::Component(position_, size_), colour(colour_) {}
    void Draw(ui::Point p) override
    {
        Surface()->FillRect(p.x, p.y, size.x, size.y, colour >> 16 & 255, colour >> 8 & 255, colour & 255, 255);
    }

private:
    uint32_t colour;
};

TEST_F(PanelTest, ChildrenAreClippedToThePanel)
{
    auto *panel = new ui::Panel(ui::Point(10, 10), ui::Point(100, 50));
    window.AddComponent(panel);
    panel->AddChild(new Block(ui::Point(0, 40), ui::Point(100, 20), 0x00FF00));
    engine.Draw();
    EXPECT_EQ(Rows(50, 0x00FF00), 10);
    EXPECT_EQ(At(10, 50), 0x00FF00u);
    EXPECT_EQ(At(10, 59), 0x00FF00u);
    EXPECT_EQ(At(10, 60), 0u);
    EXPECT_EQ(At(110, 55), 0u);
}

// A panel larger than the surface, at a negative position, and a panel drawn at a negative position
// inside a scrolled panel: the copy reads only inside the back buffer (the sanitizer build would see
// any read past it) and lands where the content is.
TEST_F(PanelTest, CopyFromTheBackBufferIsClippedToTheBufferAndTheScreen)
{
    auto *huge = new ui::Panel(ui::Point(-100, -50), ui::Point(2000, 1500));
    window.AddComponent(huge);
    huge->AddChild(new Block(ui::Point(150, 100), ui::Point(10, 10), 0xFF0000));
    auto *outer = new ui::ScrollPanel(ui::Point(300, 200), ui::Point(200, 150));
    window.AddComponent(outer);
    outer->innerSize = ui::Point(200, 1000);
    auto *inner = new ui::Panel(ui::Point(0, 10), ui::Point(200, 600));
    outer->AddChild(inner);
    inner->AddChild(new Block(ui::Point(5, 45), ui::Point(10, 10), 0x0000FF));
    outer->ScrollTo(50);
    engine.Draw();
    EXPECT_EQ(At(50, 50), 0xFF0000u);
    EXPECT_EQ(At(59, 59), 0xFF0000u);
    EXPECT_EQ(At(60, 60), 0u);
    // The inner panel sits at y = 10 - 50 = -40 in the outer buffer; its block at -40 + 45 = 5.
    EXPECT_EQ(At(305, 205), 0x0000FFu);
    EXPECT_EQ(At(305, 204), 0u);
    EXPECT_EQ(At(314, 214), 0x0000FFu);
}

TEST_F(PanelTest, PressInAScrolledPanelHitsTheChildWhereItIsDrawn)
{
    auto *panel = new ui::ScrollPanel(ui::Point(10, 10), ui::Point(100, 100));
    window.AddComponent(panel);
    panel->innerSize = ui::Point(100, 300);
    auto *lower = new Probe(log, "lower", ui::Point(0, 120), ui::Point(100, 20));
    auto *hidden = new Probe(log, "hidden", ui::Point(0, 0), ui::Point(100, 20));
    hidden->visible = false;
    panel->AddChild(lower);
    panel->AddChild(hidden);
    panel->ScrollTo(100);
    engine.FeedMouseDown(10 + 5, 10 + 25, 1);
    EXPECT_EQ(window.GetFocused(), lower);
    EXPECT_TRUE(std::count(log.begin(), log.end(), "lower PressInside 5 5"));
    // A hidden but enabled child still hears the buttons (window-local) but is not drawn.
    EXPECT_TRUE(std::count(log.begin(), log.end(), "hidden Down 15 35"));
    log.clear();
    engine.Draw();
    EXPECT_EQ(log, (Log { "lower Draw 0 20" }));

    // A press on no child focuses the panel itself.
    engine.FeedMouseDown(10 + 5, 10 + 90, 1);
    EXPECT_EQ(window.GetFocused(), panel);
}

TEST_F(PanelTest, ChildDeletingItselfInsideAForwardedEventIsNotTouchedAgain)
{
    auto *panel = new ui::Panel(ui::Point(10, 10), ui::Point(100, 100));
    window.AddComponent(panel);
    auto *after = new Probe(log, "after", ui::Point(0, 0), ui::Point(50, 50));
    auto *victim = new Probe(log, "victim", ui::Point(0, 0), ui::Point(50, 50));
    panel->AddChild(after);
    panel->AddChild(victim);
    // The press focuses the victim, which deletes itself inside it; the buttons still reach the rest.
    victim->react = [panel](const std::string &event) {
        if (event == "PressInside")
            panel->RemoveChild(1, true);
    };
    engine.FeedMouseDown(20, 20, 1);
    EXPECT_EQ(panel->ChildCount(), 1);
    EXPECT_EQ(log, (Log { "victim PressInside 10 10", "after Down 20 20" }));
    EXPECT_EQ(window.GetFocused(), nullptr);

    // Removing a focused child by pointer clears the focus too and hands it back.
    window.SetFocus(after);
    panel->RemoveChild(after);
    EXPECT_EQ(window.GetFocused(), nullptr);
    delete after;
}

struct Scrolling : PanelTest
{
    ui::ScrollPanel *panel = nullptr;
    void SetUp() override
    {
        PanelTest::SetUp();
        panel = new ui::ScrollPanel(ui::Point(10, 10), ui::Point(100, 100));
        window.AddComponent(panel);
        panel->innerSize = ui::Point(100, 300);
        engine.Tick();
    }
};

TEST_F(Scrolling, AWheelNotchGlidesWithMomentumUntilItSlowsBelowHalfAPixel)
{
    engine.FeedMouseWheel(50, 50, -1);
    EXPECT_FLOAT_EQ(panel->Velocity(), 2);
    float expectPosition = 0, expectVelocity = 2;
    int ticks = 0;
    while (panel->Velocity() != 0 && ticks < 1000)
    {
        engine.Tick();
        ++ticks;
        if (expectVelocity > -0.5f && expectVelocity < 0.5f)
            break;
        expectPosition += expectVelocity;
        expectVelocity *= 0.98f;
        EXPECT_FLOAT_EQ(panel->ScrollPosition(), expectPosition) << ticks;
        EXPECT_EQ(panel->ViewOffset().y, -int(expectPosition)) << ticks;
    }
    EXPECT_EQ(panel->Velocity(), 0);
    // 2 + 1.96 + 1.92 ... down to the first velocity below 0.5.
    EXPECT_NEAR(panel->ScrollPosition(), 75.0f, 1.0f);
    EXPECT_EQ(ticks, 70);
}

TEST_F(Scrolling, GlidesClampAtBothEnds)
{
    // Up past the top: position 0 and the glide stops.
    engine.FeedMouseWheel(50, 50, 3);
    engine.Tick();
    EXPECT_EQ(panel->ScrollPosition(), 0);
    EXPECT_EQ(panel->Velocity(), 0);
    EXPECT_EQ(panel->ScrollEdgeState(), -1);

    // Down past the bottom with a change of the whole pixel: position M and the glide stops.
    panel->ScrollTo(195);
    engine.FeedMouseWheel(50, 50, -5);
    engine.Tick();
    EXPECT_EQ(panel->ScrollPosition(), 200);
    EXPECT_EQ(panel->Velocity(), 0);
    EXPECT_EQ(panel->ScrollEdgeState(), 1);
}

TEST_F(Scrolling, AtTheBottomAGlideWithinOnePixelKeepsItsVelocity)
{
    engine.FeedMouseWheel(50, 50, -1);
    for (int k = 0; k < 60; ++k)
        engine.Tick();
    const float velocity = panel->Velocity();
    ASSERT_GT(velocity, 0.5f);
    ASSERT_LT(velocity, 1.0f);
    panel->ScrollTo(200);
    engine.Tick();
    EXPECT_EQ(panel->ScrollPosition(), 200);
    EXPECT_EQ(panel->ViewOffset().y, -200);
    EXPECT_FLOAT_EQ(panel->Velocity(), velocity * 0.98f);
}

TEST_F(Scrolling, BarAndHandleAreDrawnToTheScrollState)
{
    engine.FeedMouseMove(50, 50);
    engine.FeedMouseMove(51, 51);  // inside: the bar widens by one per tick up to 6
    for (int k = 0; k < 8; ++k)
        engine.Tick();
    EXPECT_EQ(panel->BarWidth(), 6);
    panel->ScrollTo(200);
    engine.Draw();
    // HH = 100 / 300 x 100 = 33.3, drawn 34 high from y + int(66.7).
    const int column = 10 + 100 - 1;
    EXPECT_EQ(At(column, 10 + 66), 0xFFFFFFu);
    EXPECT_EQ(At(column, 10 + 99), 0xFFFFFFu);
    EXPECT_NE(At(column, 10 + 65), 0xFFFFFFu);
    EXPECT_NE(At(column, 10 + 65), 0u);
    EXPECT_EQ(At(10 + 100 - 7, 10 + 80), 0u);

    // Nothing to scroll: no bar at all.
    panel->innerSize = ui::Point(100, 100);
    panel->ScrollTo(0);
    engine.Tick();
    engine.Draw();
    EXPECT_EQ(At(column, 10 + 50), 0u);
    EXPECT_EQ(panel->ScrollEdgeState(), -1);
}

TEST_F(Scrolling, DraggingTheHandleScrollsAndLeavingThroughTheLeftEdgeSnapsBack)
{
    for (int k = 0; k < 8; ++k)
    {
        engine.FeedMouseMove(10 + 97, 10 + 10 + (k & 1));
        engine.Tick();
    }
    engine.FeedMouseDown(10 + 97, 10 + 10, 1);
    engine.FeedMouseMove(10 + 97, 10 + 40);
    // 30 pixels of the bar are 30 / 100 x 300 = 90 of content.
    EXPECT_EQ(panel->ScrollPosition(), 90);
    EXPECT_EQ(panel->ViewOffset().y, -90);
    engine.FeedMouseMove(10 - 1, 10 + 60);
    EXPECT_EQ(panel->ScrollPosition(), 0);
    engine.FeedMouseUp(10 - 1, 10 + 60, 1);
    engine.FeedMouseMove(10 + 97, 10 + 80);
    EXPECT_EQ(panel->ScrollPosition(), 0);
}

TEST_F(Scrolling, HoldingAPressBelowTheHandlePagesDownUntilTheHandleCoversIt)
{
    for (int k = 0; k < 8; ++k)
    {
        engine.FeedMouseMove(10 + 97, 10 + 80 + (k & 1));
        engine.Tick();
    }
    engine.FeedMouseDown(10 + 97, 10 + 80, 1);
    for (int k = 0; k < 200; ++k)
        engine.Tick();
    // The handle (33.3 high) stops once it covers y = 80; each step is a tenth of its height.
    const float top = panel->ScrollPosition() / 200.0f * (100.0f - 100.0f / 3.0f);
    EXPECT_LE(top, 80.0f);
    EXPECT_GE(top + 100.0f / 3.0f, 80.0f);
    const float held = panel->ScrollPosition();
    engine.FeedMouseUp(10 + 97, 10 + 80, 1);
    engine.Tick();
    EXPECT_FLOAT_EQ(panel->ScrollPosition(), held);
}
}
