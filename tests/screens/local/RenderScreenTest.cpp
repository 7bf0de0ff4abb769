/*
 * Drives the render options screen through the window engine with made-up keys and clicks, then
 * compares the ticked boxes with the modes the Renderer holds. Open builds a controller around a
 * renderer, pushes its view and ticks once; after that Ticked and Box look up checkboxes by
 * caption across the view's three lists. The renderer belongs to the fixture's game, so its modes
 * outlast a closed screen within one test. Open has to run before any helper that reads view, and
 * it refreshes that raw pointer for every new controller.
 */
#include "ScreenTestSupport.h"

#include "rendering/Renderer.h"
#include "screens/local/RenderController.h"
#include "screens/local/RenderView.h"
#include "ui/Checkbox.h"

#include <set>
#include <string>

namespace
{
class RenderScreenTest : public screentest::Fixture
{
public:
    int exits = 0;
    std::unique_ptr<RenderController> controller;
    RenderView *view = nullptr;

    void TearDown() override
    {
        // The controller goes while the engine still has its surface; the base then pops the
        // windows that are left and detaches it.
        controller.reset();
        screentest::Fixture::TearDown();
    }
    Renderer &Ren() { return *game->GetRenderer(); }
    void Open(Renderer *renderer)
    {
        // The callback holds exits by reference, so a close adds one to the fixture's counter,
        // which a test sets back to zero by hand. On a second Open the new controller is built
        // before the assignment destroys the old one.
        controller = std::make_unique<RenderController>(renderer, new screentest::CountingCallback(exits));
        view = controller->GetView();
        engine.PushWindow(view);
        engine.Tick();
    }
    // The captions of the ticked boxes of every kind.
    std::set<std::string> Ticked() const
    {
        std::set<std::string> ticked;
        for (auto *list : { &view->RenderModes(), &view->DisplayModes(), &view->ColourModes() })
            for (ui::Checkbox *box : *list)
                if (box->checked)
                    ticked.insert(box->GetText().ToUtf8());
        return ticked;
    }
    ui::Checkbox *Box(const std::string &caption) const
    {
        // The first match wins, searching render, display and then colour boxes; an unknown
        // caption gives nullptr.
        for (auto *list : { &view->RenderModes(), &view->DisplayModes(), &view->ColourModes() })
            for (ui::Checkbox *box : *list)
                if (box->GetText().ToUtf8() == caption)
                    return box;
        return nullptr;
    }
    void Key(int key, bool shift = false, bool repeat = false)
    {
        // Press and release are both fed before the one tick. The repeat flag goes with the press
        // alone.
        engine.FeedKeyPress(key, 0, repeat, shift, false, false);
        engine.FeedKeyRelease(key, 0, false, shift, false, false);
        engine.Tick();
    }
};

TEST_F(RenderScreenTest, DigitKeysLoadTheirPresets)
{
    struct Case
    {
        int key;
        bool shift;
        std::set<std::string> ticked;
    };
    const Case cases[] = {
        { '5', false, { "Effects", "Fire", "Blob", "Spark" } },
        { '7', false, { "Effects", "Fire", "Glow", "Blur", "Point", "Spark", "Warp" } },
        { '6', false, { "Point", "Air-heat", "Heat" } },
        { '1', true, { "Point", "Life" } },
        { '1', false, { "Effects", "Point", "Velocity" } },
        { '0', false, { "Effects", "Point", "Alt. Air" } },
        { '9', false, { "Point", "H-Gradient" } },
    };
    Open(&Ren());
    // The cases share one renderer with no reset between them, so a preset has to replace the
    // earlier modes instead of adding to them: '5' ticks Blob, and after '7' Blob must be gone.
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(1, char(c.key)) + (c.shift ? " with shift" : ""));
        Key(c.key, c.shift);
        EXPECT_EQ(Ticked(), c.ticked);
    }
    // A held key does not load again.
    Key('8');
    // This mode is set past the controller as a marker. The repeated press must leave the display
    // list exactly as it stands here.
    Ren().AddDisplayMode(DISPLAY_WARP);
    Key('8', false, true);
    EXPECT_EQ(Ren().GetDisplayModes(), std::vector<uint32_t>{ DISPLAY_WARP });
    EXPECT_FALSE(controller->HasExited);
}

TEST_F(RenderScreenTest, TheTenthPresetButtonLoadsPresetZero)
{
    // The start list has one mode, so the two expected below must come from the button.
    Ren().SetRenderModes({ RENDER_BASC });
    Open(&Ren());
    // The buttons come first, in the order of the strip's layout.
    ui::Component *tenth = view->ComponentAt(9);
    ClickAt(tenth->position.x + 15, tenth->position.y + 6);
    EXPECT_EQ(Ren().GetRenderModes(), (std::vector<uint32_t>{ RENDER_EFFE, RENDER_BASC }));
    EXPECT_EQ(Ren().GetDisplayModes(), std::vector<uint32_t>{ DISPLAY_AIRC });
    EXPECT_TRUE(Box("Alt. Air")->checked);
}

TEST_F(RenderScreenTest, BoxesFollowTheRenderersMasks)
{
    Open(&Ren());
    Click(Box("Velocity"));
    Click(Box("Pressure"));
    EXPECT_FALSE(Box("Velocity")->checked) << "one air display at a time";
    EXPECT_TRUE(Box("Pressure")->checked);
    Click(Box("Persistent"));
    EXPECT_FALSE(Box("Pressure")->checked) << "a new display mode drops the air displays";
    EXPECT_TRUE(Box("Persistent")->checked);

    Click(Box("Heat"));
    Click(Box("Basic"));
    EXPECT_FALSE(Box("Heat")->checked);
    EXPECT_EQ(Ren().GetColourMode(), COLOUR_BASC);
    // Clicking the ticked box again clears it, which takes the colour mask back to 0 and leaves no
    // colour box ticked.
    Click(Box("Basic"));
    EXPECT_EQ(Ren().GetColourMode(), 0u);
    for (ui::Checkbox *box : view->ColourModes())
        EXPECT_FALSE(box->checked);

    // A list set elsewhere ticks every box its mask covers.
    Ren().SetRenderModes({ RENDER_FIRE, RENDER_BLOB });
    // The list above was set on the renderer directly. This call goes through the controller with
    // mode 0; both modes must survive it and the boxes must be up to date afterwards.
    controller->UnsetRenderMode(0);
    // Ticked would also bring in display or colour boxes left over from the earlier steps, so the
    // render list is read alone.
    std::set<std::string> render;
    for (ui::Checkbox *box : view->RenderModes())
        if (box->checked)
            render.insert(box->GetText().ToUtf8());
    EXPECT_EQ(render, (std::set<std::string>{ "Fire", "Blob" }));
}

TEST_F(RenderScreenTest, PressesOnTheFieldCloseButNotOnTheEmptyStrip)
{
    Open(&Ren());
    ClickAt(360, 420);
    EXPECT_FALSE(controller->HasExited);
    EXPECT_EQ(engine.GetWindow(), view);
    ClickAt(300, 200);
    EXPECT_TRUE(controller->HasExited);
    EXPECT_EQ(exits, 1);
    EXPECT_NE(engine.GetWindow(), view);

    // Right of the field is outside the window too: one close, one callback.
    exits = 0;
    Open(&Ren());
    ClickAt(620, 100);
    EXPECT_EQ(exits, 1);
    exits = 0;
    Open(&Ren());
    // No tick follows, so the exit callback must already have run inside the key press.
    engine.FeedKeyPress(27, 41, false, false, false, false);
    EXPECT_EQ(exits, 1);
}

TEST_F(RenderScreenTest, WithoutARendererOnlyTheStripIsDrawn)
{
    Open(nullptr);
    Click(Box("Fire"));
    EXPECT_FALSE(Box("Fire")->checked);
    Key('5');
    engine.Draw();
    const uint32_t *pixels = surface.Data();
    // Pixels lie row by row, so y * Width + x is the index, here x 50 and y 384. The mask drops
    // the top byte before the colours are compared.
    EXPECT_EQ(pixels[384 * Graphics::Width + 50] & 0xFFFFFF, 0xC8C8C8u);
    EXPECT_EQ(pixels[200 * Graphics::Width + 612] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pixels[200 * Graphics::Width + 300] & 0xFFFFFF, 0u);
}

TEST_F(RenderScreenTest, AToolTipFadesInWhileTheMouseRestsAndOutAfter)
{
    Open(&Ren());
    ui::Checkbox *fire = Box("Fire");
    ui::Point at = fire->ScreenPosition();
    engine.FeedMouseMove(at.x + 5, at.y + 5);
    for (int i = 0; i < 30; i++)
        engine.Tick();
    int rested = view->ToolTipPresence();
    // The bounds leave the exact rate of the fade open.
    EXPECT_GT(rested, 20);
    EXPECT_LE(rested, 120);
    // The same bare spot of the strip that the closing test clicks, so no other box brings up a
    // tip of its own.
    engine.FeedMouseMove(360, 420);
    for (int i = 0; i < 200; i++)
        engine.Tick();
    EXPECT_EQ(view->ToolTipPresence(), 0);
}
}
