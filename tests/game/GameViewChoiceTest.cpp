// Choosing tools from the tool bar, switching menus by hovering the menu column, strokes through the zoom
// window at the field's edge, what losing the focus tells the scripts and what a move they refuse leaves:
// the view driven through the engine, with a stand-in for the script host that records what reaches it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "GameTestSupport.h"
#include "ScreenFixture.h"
#include "game/brushes/Brush.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "game/model/Menu.h"
#include "game/windows/PropertyWindow.h"
#include "game/controller/ScriptEvents.h"
#include "game/tools/Tool.h"
#include "game/view/ToolButton.h"
#include "rendering/Renderer.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "ui/Button.h"

namespace
{
constexpr int KeyLCtrl = 0x400000E0;
constexpr int KeyLShift = 0x400000E1;
constexpr int KeyLAlt = 0x400000E2;
// The window system's modifier bits as the main loop reports them.
constexpr int ModLeftShift = 0x0001;
constexpr int ModNumLock = 0x1000;
constexpr int ModCapsLock = 0x2000;
constexpr int ModAltGr = 0x4000;

class ScriptLog : public ScriptEvents
{
public:
    std::vector<int> keyReleases;
    std::vector<int> mouseUpReasons;
    bool refuseMoves = false;

    bool OnMouseMove(int, int, int, int) override { return !refuseMoves; }
    bool OnKeyRelease(int key, int, bool, bool, bool, bool) override
    {
        keyReleases.push_back(key);
        return true;
    }
    bool OnMouseUp(int, int, int, char reason) override
    {
        mouseUpReasons.push_back(reason);
        return true;
    }
};

class GameViewChoiceTest : public gametest::OpenScreenFixture
{
protected:
    ScriptLog *scripts = nullptr;

    GameController::InterpreterFactory Interpreters() override
    {
        return [this](GameController *, GameModel *) {
            auto made = std::make_unique<ScriptLog>();
            scripts = made.get();
            return made;
        };
    }
    void SetUp() override
    {
        gametest::OpenScreenFixture::SetUp();
        // The engine holds input back for the rest of the frame in which a window came up.
        engine.Tick();
        model->SetActiveTool(0, model->GetElementTool(PT_DMND));
        controller->SetPaused(true);
    }

    int MenuOf(const ByteString &identifier) const
    {
        const std::vector<Menu *> menus = model->GetMenuList();
        for (size_t n = 0; n < menus.size(); n++)
            for (Tool *tool : menus[n]->GetToolList())
                if (tool->GetIdentifier() == identifier)
                    return int(n);
        return -1;
    }
    ToolButton *FindToolButton(const ByteString &identifier) const
    {
        for (ToolButton *button : view->GetToolButtons())
            if (button->GetToolIdentifier() == identifier)
                return button;
        return nullptr;
    }
    // The button of menu n: the column holds the visible menus from the last one at the bottom upwards.
    ui::Button *MenuButton(int n) const
    {
        const std::vector<Menu *> menus = model->GetMenuList();
        size_t index = 0;
        for (int m = int(menus.size()) - 1; m >= 0; m--)
        {
            if (!menus[size_t(m)]->GetVisible())
                continue;
            if (m == n)
                return index < view->GetMenuButtons().size() ? view->GetMenuButtons()[index] : nullptr;
            index++;
        }
        return nullptr;
    }
    // Opens the tool's menu and clicks its button with the mouse button. The bar scrolls under the
    // cursor, so the cursor follows the button until it stays put.
    void ClickTool(const ByteString &identifier, int mouseButton)
    {
        const int menu = MenuOf(identifier);
        ASSERT_GE(menu, 0) << identifier;
        controller->SetActiveMenu(menu);
        engine.Tick();
        ui::Point at(-1, -1);
        bool visible = false;
        for (int tries = 0; tries < 5; tries++)
        {
            ToolButton *button = FindToolButton(identifier);
            ASSERT_NE(button, nullptr) << identifier;
            visible = button->visible;
            const ui::Point centre(button->position.x + button->size.x / 2, button->position.y + button->size.y / 2);
            if (centre == at)
                break;
            at = centre;
            engine.FeedMouseMove(at.x, at.y);
        }
        ASSERT_TRUE(visible) << identifier;
        engine.FeedMouseDown(at.x, at.y, mouseButton);
        engine.FeedMouseUp(at.x, at.y, mouseButton);
        engine.Tick();
    }
    const ByteString ActiveIdentifier(int slot) const
    {
        Tool *tool = model->GetActiveTool(slot);
        return tool ? tool->GetIdentifier() : ByteString();
    }
};
}

// Every way of choosing from the bar arms what its tool needs, as the same choice by key or script does.
TEST_F(GameViewChoiceTest, ToolBarChoicesArmWhatTheToolNeeds)
{
    struct Case
    {
        const char *name;
        ByteString identifier;
        int mouseButton;
        bool ctrlAlt;
        std::function<void()> check;
    };
    Renderer *ren = model->GetRenderer();
    const Case cases[] = {
        { "property tool", "DEFAULT_UI_PROPERTY", 1, false,
          [&] {
              EXPECT_EQ(ActiveIdentifier(0), "DEFAULT_UI_PROPERTY");
              ui::Window *top = engine.GetWindow();
              EXPECT_NE(dynamic_cast<PropertyWindow *>(top), nullptr) << "no property window";
              if (top != view)
              {
                  top->CloseIfCurrent();
                  delete top;
              }
          } },
        { "gravity wall", "DEFAULT_WL_GRVTY", 3, false,
          [&] {
              EXPECT_EQ(ActiveIdentifier(1), "DEFAULT_WL_GRVTY");
              EXPECT_TRUE(ren->ShowGravityZones);
          } },
        { "replace element", "DEFAULT_PT_WATR", 1, true,
          [&] {
              EXPECT_EQ(ActiveIdentifier(3), "DEFAULT_PT_WATR");
              EXPECT_EQ(sim->editElement, PT_WATR);
              EXPECT_EQ(ActiveIdentifier(0), "DEFAULT_PT_DMND");
          } },
        // The decoration menu has no middle-button slot of its own: that choice goes to the left button.
        { "decoration middle click", "DEFAULT_DECOR_ADD", 2, false,
          [&] {
              EXPECT_EQ(ActiveIdentifier(0), "DEFAULT_DECOR_ADD");
              EXPECT_EQ(ActiveIdentifier(2), "DEFAULT_UI_SAMPLE");
          } },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        controller->SetActiveTool(0, model->GetElementTool(PT_DMND));
        if (c.ctrlAlt)
        {
            engine.FeedKeyPress(KeyLCtrl, 0, false, false, true, false);
            engine.FeedKeyPress(KeyLAlt, 0, false, false, true, true);
        }
        ClickTool(c.identifier, c.mouseButton);
        if (c.ctrlAlt)
        {
            engine.FeedKeyRelease(KeyLAlt, 0, false, false, true, false);
            engine.FeedKeyRelease(KeyLCtrl, 0, false, false, false, false);
        }
        c.check();
        engine.Tick();
    }
}

// Passing over a menu's button only notes the menu; the next mouse move switches it, so the bar is never
// rebuilt under the walk of the widgets that hears the pass.
TEST_F(GameViewChoiceTest, HoveringAMenuButtonSwitchesAtTheNextMove)
{
    ui::Button *tools = MenuButton(GameModel::ToolsMenu);
    ui::Button *life = MenuButton(GameModel::LifeMenu);
    ui::Button *decoration = MenuButton(GameModel::DecorationMenu);
    ASSERT_TRUE(tools && life && decoration);
    const int first = model->GetActiveMenu();
    ASSERT_NE(first, GameModel::ToolsMenu);

    // A move onto the button: noted by the button, applied by the same move's own handler.
    engine.FeedMouseMove(tools->position.x + 7, tools->position.y + 7);
    EXPECT_EQ(model->GetActiveMenu(), GameModel::ToolsMenu);
    engine.Tick();

    // Told of the pass alone, nothing switches until the mouse moves again.
    life->OnMouseEnter(7, 7);
    EXPECT_EQ(model->GetActiveMenu(), GameModel::ToolsMenu);
    engine.FeedMouseMove(tools->position.x + 7, tools->position.y + 8);
    EXPECT_EQ(model->GetActiveMenu(), GameModel::LifeMenu);
    engine.Tick();

    // The decoration menu opens on a click only.
    const ui::Point deco(decoration->position.x + 7, decoration->position.y + 7);
    engine.FeedMouseMove(deco.x, deco.y);
    engine.FeedMouseMove(deco.x, deco.y + 1);
    EXPECT_EQ(model->GetActiveMenu(), GameModel::LifeMenu);
    engine.FeedMouseDown(deco.x, deco.y + 1, 1);
    engine.FeedMouseUp(deco.x, deco.y + 1, 1);
    EXPECT_EQ(model->GetActiveMenu(), GameModel::DecorationMenu);
    engine.Tick();

    // A stroke dragged over the column switches nothing, then or after.
    controller->SetActiveMenu(first);
    engine.Tick();
    tools = MenuButton(GameModel::ToolsMenu);
    engine.FeedMouseMove(300, 200);
    engine.FeedMouseDown(300, 200, 1);
    engine.FeedMouseMove(tools->position.x + 7, tools->position.y + 7);
    engine.FeedMouseMove(tools->position.x + 7, tools->position.y + 8);
    EXPECT_EQ(model->GetActiveMenu(), first);
    engine.FeedMouseUp(tools->position.x + 7, tools->position.y + 8, 1);
    engine.FeedMouseMove(tools->position.x + 8, tools->position.y + 8);
    EXPECT_EQ(model->GetActiveMenu(), first);
}

// A window point right of the field is the field's last column, and when the zoom window lies over that
// column it is the point the zoom magnifies there: a stroke inside the zoom window that runs off the
// field's edge goes on drawing along the magnified square's edge instead of ending at a crossing.
TEST_F(GameViewChoiceTest, AZoomStrokeRunningOffTheFieldKeepsDrawingAtItsEdge)
{
    model->GetBrush()->SetRadius(BrushPoint{ 0, 0 });
    // Z with the cursor on the left half: the zoom window goes to the right edge; a click fixes it.
    engine.FeedKeyPress('z', 0, false, false, false, false);
    engine.FeedMouseMove(100, 100);
    engine.Tick();
    engine.FeedMouseDown(100, 100, 1);
    engine.FeedMouseUp(100, 100, 1);
    engine.FeedKeyRelease('z', 0, false, false, false, false);
    ASSERT_TRUE(model->GetZoomEnabled());
    ASSERT_FALSE(view->IsPositioningZoom());
    const int s = model->GetZoomSize(), f = model->GetZoomFactor();
    const ui::Point windowCorner = model->GetZoomWindowPosition(), source = model->GetZoomPosition();
    ASSERT_EQ(windowCorner.x + s * f, GameView::FieldWidth);

    scripts->mouseUpReasons.clear();
    const int y = 40;
    engine.FeedMouseMove(GameView::FieldWidth - 12, y);
    engine.FeedMouseDown(GameView::FieldWidth - 12, y, 1);
    engine.FeedMouseMove(GameView::FieldWidth + 10, y);
    EXPECT_TRUE(view->IsMouseDown()) << "the stroke ended at the field's edge";
    for (char reason : scripts->mouseUpReasons)
        EXPECT_NE(reason, 2);
    const int edgeX = (GameView::FieldWidth - 1 - windowCorner.x) / f + source.x;
    const int edgeY = (y - windowCorner.y) / f + source.y;
    EXPECT_EQ(sim->pmap[edgeY][edgeX] & 0x1FF, PT_DMND);
    // Nothing is drawn in the field's real last column beneath the zoom window.
    EXPECT_EQ(sim->pmap[y][GameView::FieldWidth - 1], 0);
    engine.FeedMouseUp(GameView::FieldWidth + 10, y, 1);
}

// Every window opened over the game blurs it; the scripts hear of a key release only while a modifier
// key is really still down, from the window system when it says, else from what the view saw pressed.
TEST_F(GameViewChoiceTest, LosingTheFocusReleasesKeysForScriptsOnlyWhileOneIsHeld)
{
    struct Case
    {
        const char *name;
        bool shiftPressedHere;
        int platform; // -1: no word from the window system
        size_t releases;
    };
    const Case cases[] = {
        { "nothing held", false, -1, 0 },
        { "shift held", true, -1, 1 },
        { "the window system has shift down", false, ModLeftShift, 1 },
        { "only the lock keys are on", false, ModNumLock | ModCapsLock, 0 },
        { "only AltGr is down", false, ModAltGr, 1 },
        { "AltGr is down with the lock keys on", false, ModAltGr | ModNumLock, 1 },
        { "the window system has every key up", true, 0, 0 },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.platform >= 0)
        {
            const int bits = c.platform;
            view->modifierState = [bits] { return bits; };
        }
        else
            view->modifierState = nullptr;
        if (c.shiftPressedHere)
            engine.FeedKeyPress(KeyLShift, 0, false, true, false, false);
        scripts->keyReleases.clear();
        scripts->mouseUpReasons.clear();

        ui::Window cover(ui::Point(100, 100), ui::Point(50, 50));
        engine.PushWindow(&cover);
        EXPECT_EQ(scripts->keyReleases.size(), c.releases);
        for (int key : scripts->keyReleases)
            EXPECT_EQ(key, 0);
        // The scripts always hear that the mouse was let go for the lost focus.
        EXPECT_EQ(scripts->mouseUpReasons, std::vector<int>{ 1 });
        cover.CloseIfCurrent();
        engine.Tick();
        if (c.shiftPressedHere)
            engine.FeedKeyRelease(KeyLShift, 0, false, false, false, false);
    }
}

// A move the scripts refuse did not happen for the view: the cursor point stays, and with it the brush
// outline, the zoom window that follows the cursor and a fill held down; a move they let through moves
// all of them.
TEST_F(GameViewChoiceTest, AMoveTheScriptsRefuseLeavesTheCursorWhereItWas)
{
    const ui::Point from(100, 100), to(300, 200);
    view->SetIntroText(0);
    // Lit pixels of the drawn frame near a point: the brush outline is the only thing drawn there.
    const auto litAround = [this](ui::Point p) {
        int lit = 0;
        for (int y = p.y - 12; y <= p.y + 12; y++)
            for (int x = p.x - 12; x <= p.x + 12; x++)
                if (At(x, y) & 0xFFFFFF)
                    lit++;
        return lit;
    };
    // A closed ring of stone around a point: a fill started inside stays inside.
    const auto ring = [this](ui::Point c) {
        for (int d = -6; d <= 6; d++)
        {
            sim->CreatePart(-1, c.x + d, c.y - 6, PT_STNE);
            sim->CreatePart(-1, c.x + d, c.y + 6, PT_STNE);
            sim->CreatePart(-1, c.x - 6, c.y + d, PT_STNE);
            sim->CreatePart(-1, c.x + 6, c.y + d, PT_STNE);
        }
    };
    const auto typeAt = [this](ui::Point p) { return sim->pmap[p.y][p.x] & 0x1FF; };

    for (bool refuse : { false, true })
    {
        SCOPED_TRACE(refuse ? "refused" : "let through");
        const ui::Point cursor = refuse ? from : to, elsewhere = refuse ? to : from;

        scripts->refuseMoves = false;
        engine.FeedMouseMove(from.x, from.y);
        scripts->refuseMoves = refuse;
        engine.FeedMouseMove(to.x, to.y);
        EXPECT_EQ(view->GetMousePosition(), cursor);
        engine.Tick();
        engine.Draw();
        EXPECT_GT(litAround(cursor), 0) << "no brush outline at the cursor";
        EXPECT_EQ(litAround(elsewhere), 0) << "a brush outline where the cursor is not";

        // The zoom window following the cursor.
        scripts->refuseMoves = false;
        engine.FeedMouseMove(from.x, from.y);
        engine.FeedKeyPress('z', 0, false, false, false, false);
        engine.Tick();
        ASSERT_TRUE(view->IsPositioningZoom());
        const ui::Point zoomed = model->GetZoomPosition();
        scripts->refuseMoves = refuse;
        engine.FeedMouseMove(to.x, to.y);
        engine.Tick();
        EXPECT_EQ(model->GetZoomPosition() == zoomed, refuse) << "the zoom window followed a refused move";
        scripts->refuseMoves = false;
        engine.FeedKeyRelease('z', 0, false, false, false, false);
        ASSERT_FALSE(model->GetZoomEnabled());

        // A fill held down: started inside one ring, moved into another.
        sim->Clear();
        ring(from);
        ring(to);
        engine.FeedMouseMove(from.x, from.y);
        engine.FeedKeyPress(KeyLShift, 0, false, true, false, false);
        engine.FeedKeyPress(KeyLCtrl, 0, false, true, true, false);
        engine.FeedMouseDown(from.x, from.y, 1);
        ASSERT_EQ(view->GetDrawMode(), GameView::DrawFill);
        ASSERT_EQ(typeAt(from), PT_DMND);
        scripts->refuseMoves = refuse;
        engine.FeedMouseMove(to.x, to.y);
        engine.Tick();
        engine.Tick();
        EXPECT_EQ(typeAt(to), refuse ? 0 : PT_DMND);
        scripts->refuseMoves = false;
        engine.FeedMouseUp(view->GetMousePosition().x, view->GetMousePosition().y, 1);
        engine.FeedKeyRelease(KeyLCtrl, 0, false, true, false, false);
        engine.FeedKeyRelease(KeyLShift, 0, false, false, false, false);
        sim->Clear();
        engine.Tick();
    }
}
