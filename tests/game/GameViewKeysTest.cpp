// The game view's region and placement gestures and the keys of its table that reach the controller,
// driven through the engine with the real controller and model.
#include <gtest/gtest.h>

#include <memory>

#include "GameTestSupport.h"
#include "ScreenFixture.h"
#include "core/ImageBuffer.h"
#include "game/brushes/Brush.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "game/tools/Tool.h"
#include "rendering/Renderer.h"
#include "rendering/SignBox.h"
#include "sim/Air.h"
#include "records/ElementIds.h"
#include "records/Sign.h"
#include "sim/SignText.h"
#include "sim/Simulation.h"
#include "ui/Button.h"

namespace
{
constexpr int KeyLCtrl = 0x400000E0;
constexpr int KeyRight = 0x4000004F;
constexpr int KeyDown = 0x40000051;
constexpr int KeyF3 = 0x4000003C;

class GameViewKeysTest : public gametest::ScreenFixture
{
protected:
    int Count() const
    {
        int n = 0;
        for (const Particle &p : sim->parts)
            n += p.type != 0;
        return n;
    }
    void Key(int key, bool shift = false, bool ctrl = false, bool repeat = false)
    {
        engine.FeedKeyPress(key, 0, repeat, shift, ctrl, false);
        engine.FeedKeyRelease(key, 0, repeat, shift, ctrl, false);
    }
    void Drag(ui::Point from, ui::Point to, int button = 1)
    {
        engine.FeedMouseMove(from.x, from.y);
        engine.FeedMouseDown(from.x, from.y, button);
        engine.FeedMouseMove(to.x, to.y);
        engine.FeedMouseUp(to.x, to.y, button);
    }
    // A 20 x 8 block of DMND with its corner at (40, 40).
    void Block()
    {
        for (int y = 40; y < 48; y++)
            for (int x = 40; x < 60; x++)
                sim->CreatePart(-1, x, y, PT_DMND);
    }
};
}

TEST_F(GameViewKeysTest, CopyThenPlaceWhereTheCursorIs)
{
    Block();
    ASSERT_EQ(Count(), 160);
    Key('c', false, true);
    EXPECT_EQ(view->GetSelectMode(), GameView::SelectCopy);
    Drag({ 40, 40 }, { 59, 47 });
    EXPECT_EQ(view->GetSelectMode(), GameView::SelectNone);
    ASSERT_NE(model->GetClipboard(), nullptr);
    EXPECT_EQ(Count(), 160);

    engine.FeedMouseMove(200, 200);
    Key('v', false, true);
    ASSERT_EQ(view->GetSelectMode(), GameView::SelectPlace);
    ASSERT_NE(view->GetPlaceSaveThumb(), nullptr);
    const int w = view->GetPlaceSaveThumb()->width, h = view->GetPlaceSaveThumb()->height;
    EXPECT_GE(w, 20);
    EXPECT_GE(h, 8);
    engine.Draw(); // the picture follows the cursor
    engine.FeedMouseDown(200, 200, 1);
    engine.FeedMouseUp(200, 200, 1);
    EXPECT_EQ(view->GetSelectMode(), GameView::SelectNone);
    EXPECT_EQ(Count(), 320);
    // The copy lies around the cursor, not over the original.
    int near = 0;
    for (int y = 180; y < 220; y++)
        for (int x = 170; x < 230; x++)
            near += sim->pmap[y][x] != 0;
    EXPECT_EQ(near, 160);
}

TEST_F(GameViewKeysTest, PlacementNearTheEdgeStaysInside)
{
    Block();
    Key('c', false, true);
    Drag({ 40, 40 }, { 59, 47 });
    engine.FeedMouseMove(611, 383);
    Key('v', false, true);
    engine.FeedMouseDown(611, 383, 1);
    engine.FeedMouseUp(611, 383, 1);
    EXPECT_EQ(Count(), 320);
    int inCorner = 0;
    for (int y = 384 - 12; y < 384; y++)
        for (int x = 612 - 24; x < 612; x++)
            inCorner += sim->pmap[y][x] != 0;
    EXPECT_EQ(inCorner, 160);
}

TEST_F(GameViewKeysTest, RightClickCancelsRegionAndPlacement)
{
    Block();
    Key('x', false, true);
    EXPECT_EQ(view->GetSelectMode(), GameView::SelectCut);
    engine.FeedMouseDown(40, 40, 3);
    engine.FeedMouseUp(40, 40, 3);
    EXPECT_EQ(view->GetSelectMode(), GameView::SelectNone);
    EXPECT_EQ(Count(), 160);
    EXPECT_EQ(model->GetClipboard(), nullptr);

    Key('c', false, true);
    Drag({ 40, 40 }, { 59, 47 });
    Key('v', false, true);
    engine.FeedMouseDown(200, 200, 3);
    engine.FeedMouseUp(200, 200, 3);
    EXPECT_EQ(view->GetSelectMode(), GameView::SelectNone);
    EXPECT_EQ(Count(), 160);
    // A left release over the bottom bar places nothing either.
    Key('v', false, true);
    engine.FeedMouseDown(200, 200, 1);
    engine.FeedMouseUp(200, 415, 1);
    EXPECT_EQ(Count(), 160);
}

TEST_F(GameViewKeysTest, PlacementTurnsOnceAndNudgesOnRepeats)
{
    Block();
    Key('c', false, true);
    Drag({ 40, 40 }, { 59, 47 });
    Key('v', false, true);
    ASSERT_NE(view->GetPlaceSaveThumb(), nullptr);
    const int w = view->GetPlaceSaveThumb()->width, h = view->GetPlaceSaveThumb()->height;
    ASSERT_NE(w, h);
    Key('r');
    EXPECT_EQ(view->GetPlaceSaveThumb()->width, h);
    EXPECT_EQ(view->GetPlaceSaveThumb()->height, w);
    Key('r', false, false, true); // a held R turns no further
    EXPECT_EQ(view->GetPlaceSaveThumb()->width, h);
    // Shift+R flips: the size stays.
    Key('r', true);
    EXPECT_EQ(view->GetPlaceSaveThumb()->width, h);
    EXPECT_EQ(view->GetSelectMode(), GameView::SelectPlace);
    // Every nudge, repeats included, adds to the offset.
    Key(KeyRight);
    const ui::Point one = view->GetPlaceSaveOffset();
    EXPECT_NE(one, ui::Point(0, 0));
    // The save moves by whole cells: the offset grows by a cell every few pixels of nudging.
    for (int i = 0; i < 8; i++)
        Key(KeyRight, false, false, true);
    EXPECT_GE(view->GetPlaceSaveOffset().x, 2 * one.x);
    EXPECT_EQ(view->GetPlaceSaveOffset().x % 4, 0);
    EXPECT_EQ(view->GetPlaceSaveOffset().y, 0);
    Key(KeyDown, false, false, true);
    EXPECT_NE(view->GetPlaceSaveOffset().y, 0);
    // A new placement starts from no offset.
    Key('v', false, true);
    EXPECT_EQ(view->GetPlaceSaveOffset(), ui::Point(0, 0));
}

TEST_F(GameViewKeysTest, KeysReachTheirSettings)
{
    Renderer *ren = model->GetRenderer();
    Key('g');
    EXPECT_EQ(ren->GridSize, 1);
    Key('g', true);
    Key('g', true);
    EXPECT_EQ(ren->GridSize, 9);

    const int airMode = sim->air->airMode;
    Key('y');
    EXPECT_NE(sim->air->airMode, airMode);

    sim->air->pressure[10][10] = 5.0f;
    Key('=');
    EXPECT_EQ(sim->air->pressure[10][10], 0.0f);

    // Digits load their render preset; Shift+1 with the debug HUD loads the eleventh.
    Key('3');
    EXPECT_EQ(model->GetInfoTip(), ren->Presets[3].Name);
    Key('1', true);
    EXPECT_EQ(model->GetInfoTip(), ren->Presets[1].Name);
    Key(KeyF3);
    Key('1', true);
    EXPECT_EQ(model->GetInfoTip(), ren->Presets[10].Name);

    // Ctrl+F finds the element of the left tool, and again turns it off.
    model->SetActiveTool(0, model->GetElementTool(PT_WATR));
    Key('f', false, true);
    EXPECT_EQ(ren->SearchedElement, PT_WATR);
    model->SetActiveTool(0, model->GetElementTool(PT_DUST));
    EXPECT_EQ(ren->SearchedElement, PT_DUST);
    Key('f', false, true);
    EXPECT_EQ(ren->SearchedElement, 0);

    // Ctrl+P picks the property tool for the left button (a window opens for it).
    Key('p', false, true);
    ASSERT_NE(model->GetActiveTool(0), nullptr);
    EXPECT_EQ(model->GetActiveTool(0)->GetIdentifier(), "DEFAULT_UI_PROPERTY");
    // The property window goes, so that the game screen is current again when it is taken down.
    ui::Window *property = engine.GetWindow();
    ASSERT_NE(property, view);
    engine.PopWindow();
    delete property;
}

TEST_F(GameViewKeysTest, BTogglesTheDecorationMenu)
{
    controller->SetActiveMenu(3);
    Key('b');
    EXPECT_EQ(model->GetActiveMenu(), GameModel::DecorationMenu);
    EXPECT_TRUE(model->GetDecoration());
    EXPECT_EQ(view->GetColourPickerButton()->GetParentWindow(), view);
    Key('b');
    EXPECT_EQ(model->GetActiveMenu(), 3);
}

TEST_F(GameViewKeysTest, LinkSignsHintWhereTheyLead)
{
    struct Case
    {
        const char *text;
        const char *hint;
    };
    const Case cases[] = {
        { "{s:steel bridge|Find}", "Search for steel bridge" },
        { "{t:123|Thread}", "Open forum thread 123 in browser" },
        { "{c:456|Save}", "Go to save ID:456" },
        { "plain text", "" },
        { "{b|Button}", "" },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        sim->signs.clear();
        sim->signs.emplace_back(String(c.text), 100, 100, 1);
        engine.FeedMouseMove(300, 300);
        engine.Tick();
        engine.Tick();
        const String before = view->GetBottomToolTip();
        const Sign &sign = sim->signs[0];
        int left, top, width, height;
        ScreenBox(sign, DisplayText(sign, *sim), &left, &top, &width, &height);
        engine.FeedMouseMove(left + width / 2, top + height / 2);
        engine.Tick();
        if (*c.hint)
            EXPECT_EQ(view->GetBottomToolTip(), String(c.hint));
        else
            EXPECT_EQ(view->GetBottomToolTip(), before);
    }
}

TEST_F(GameViewKeysTest, DeclinedRecordingStaysOff)
{
    int asked = 0;
    view->confirmRecording = [&asked] {
        asked++;
        return false;
    };
    EXPECT_EQ(view->Record(true), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(view->IsRecording());
}

TEST_F(GameViewKeysTest, LPlacesTheNewestStamp)
{
    // Without stamps L opens the stamp browser and leaves no mode behind.
    Key('l');
    EXPECT_EQ(view->GetSelectMode(), GameView::SelectNone);
    Block();
    Key('s');
    ASSERT_EQ(view->GetSelectMode(), GameView::SelectStamp);
    Drag({ 40, 40 }, { 59, 47 });
    EXPECT_EQ(view->GetSelectMode(), GameView::SelectNone);
    ASSERT_EQ(client->GetStamps(0, 1).size(), 1u);
    engine.FeedMouseMove(300, 200);
    Key('l');
    ASSERT_EQ(view->GetSelectMode(), GameView::SelectPlace);
    engine.FeedMouseDown(300, 200, 1);
    engine.FeedMouseUp(300, 200, 1);
    EXPECT_EQ(Count(), 320);
}
