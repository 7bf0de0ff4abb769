// The keys the game screen sees first and passes on, and the releases: the stick figures' controls,
// S, W and D's own actions, and the end of Z's zoom hold, pressed through the engine with the real
// controller, view and model.
#include <gtest/gtest.h>

#include <memory>

#include "GameTestSupport.h"
#include "ScreenFixture.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "ui/Keys.h"

namespace
{
class PassedOnKeysTest : public gametest::ScreenFixture
{
protected:
    void Press(int key, bool ctrl = false, bool repeat = false)
    {
        engine.FeedKeyPress(key, 0, repeat, false, ctrl, false);
    }
    void Release(int key, bool ctrl = false)
    {
        engine.FeedKeyRelease(key, 0, false, false, ctrl, false);
    }
    void ClearCommands()
    {
        sim->player.command = sim->player.lastCommand = 0;
        sim->player2.command = sim->player2.lastCommand = 0;
    }
    // A copy of a block at (40, 40) being placed at the cursor.
    void StartPlacing()
    {
        for (int x = 40; x < 50; x++)
            sim->CreatePart(-1, x, 40, PT_DMND);
        Press('c', true);
        Release('c', true);
        engine.FeedMouseMove(40, 40);
        engine.FeedMouseDown(40, 40, 1);
        engine.FeedMouseMove(49, 44);
        engine.FeedMouseUp(49, 44, 1);
        engine.FeedMouseMove(200, 200);
        Press('v', true);
        Release('v', true);
        ASSERT_EQ(view->GetSelectMode(), GameView::SelectPlace);
    }
};

// What S, W and D do besides steering the second figure, when it leaves them the key.
enum Own
{
    Nothing,
    StampSelection,
    GravitySwitch,
    DebugHud,
};
}

// Every stick figure key with and without Ctrl and a second figure on the field: the press sets its
// command bit, and S, W and D do their own action only without the second figure or with Ctrl; the
// release clears the bit, left and right keeping the command as it was in lastCommand. D's action
// toggles, so it running once shows the key table's rows after it did not run it again.
TEST_F(PassedOnKeysTest, StickFigureKeysWithAndWithoutCtrlAndTheSecondFigure)
{
    struct Case
    {
        int key;
        int player, player2; // the command bits the press sets
        Own own;
    };
    const Case cases[] = {
        { ui::KeyLeft, 0x01, 0, Nothing },
        { ui::KeyRight, 0x02, 0, Nothing },
        { ui::KeyUp, 0x04, 0, Nothing },
        { ui::KeyDown, 0x08, 0, Nothing },
        { 'a', 0, 0x01, Nothing },
        { 'd', 0, 0x02, DebugHud },
        { 'w', 0, 0x04, GravitySwitch },
        { 's', 0, 0x08, StampSelection },
    };
    for (const bool secondFigure : { false, true })
    {
        if (secondFigure)
        {
            sim->CreatePart(-1, 300, 100, PT_STKM2);
            ASSERT_NE(sim->elementCount[PT_STKM2], 0);
        }
        else
            ASSERT_EQ(sim->elementCount[PT_STKM2], 0);
        for (const bool ctrl : { false, true })
            for (const Case &c : cases)
            {
                SCOPED_TRACE(testing::Message() << "key " << c.key << (ctrl ? " with Ctrl" : "")
                                                << (secondFigure ? ", second figure on the field" : ""));
                ClearCommands();
                view->SetDebugHUD(false);
                const int gravity = sim->Modes().gravityMode;
                const bool acts = !secondFigure || ctrl;

                Press(c.key, ctrl);
                EXPECT_EQ(sim->player.command, c.player);
                EXPECT_EQ(sim->player2.command, c.player2);
                EXPECT_EQ(view->GetSelectMode() == GameView::SelectStamp, acts && c.own == StampSelection);
                EXPECT_EQ(sim->Modes().gravityMode != gravity, acts && c.own == GravitySwitch);
                EXPECT_EQ(view->GetDebugHUD(), acts && c.own == DebugHud);

                Release(c.key, ctrl);
                EXPECT_EQ(sim->player.command, 0);
                EXPECT_EQ(sim->player2.command, 0);
                const bool walk = (c.player | c.player2) & 0x03;
                EXPECT_EQ(sim->player.lastCommand, walk ? c.player : 0);
                EXPECT_EQ(sim->player2.lastCommand, walk ? c.player2 : 0);
                view->ClearSelection();
            }
    }
}

// A held key's repeats run none of the passed-on rows: no bit, no second toggle of the debug HUD, no
// gravity switch. A release clears only its own key's bit.
TEST_F(PassedOnKeysTest, RepeatsPassNothingOnAndReleasesClearTheirOwnBit)
{
    ClearCommands();
    const int gravity = sim->Modes().gravityMode;
    for (const int key : { ui::KeyLeft, ui::KeyUp, int('a'), int('w'), int('d') })
        Press(key, false, true);
    EXPECT_EQ(sim->player.command, 0);
    EXPECT_EQ(sim->player2.command, 0);
    EXPECT_EQ(sim->Modes().gravityMode, gravity);
    EXPECT_FALSE(view->GetDebugHUD());

    sim->CreatePart(-1, 300, 100, PT_STKM2);
    Press(ui::KeyLeft);
    Press(ui::KeyUp);
    Press('d');
    Press('s');
    EXPECT_EQ(sim->player.command, 0x05);
    EXPECT_EQ(sim->player2.command, 0x0A);
    Release(ui::KeyUp);
    Release('d');
    EXPECT_EQ(sim->player.command, 0x01);
    EXPECT_EQ(sim->player2.command, 0x08);
    // Letting go of D kept the command of right and down in lastCommand.
    EXPECT_EQ(sim->player2.lastCommand, 0x0A);
}

// While a save is placed the arrows nudge it, on repeats too, and being a selection, steer no figure.
TEST_F(PassedOnKeysTest, ArrowsWhilePlacingNudgeTheSaveAndSteerNoFigure)
{
    StartPlacing();
    ClearCommands();
    // The save moves by whole cells, so a few nudges are needed before the offset shows one.
    Press(ui::KeyRight);
    for (int i = 0; i < 8; i++)
        Press(ui::KeyRight, false, true);
    Release(ui::KeyRight);
    EXPECT_GT(view->GetPlaceSaveOffset().x, 0);
    EXPECT_EQ(sim->player.command, 0);
    Press(ui::KeyDown);
    for (int i = 0; i < 8; i++)
        Press(ui::KeyDown, false, true);
    EXPECT_GT(view->GetPlaceSaveOffset().y, 0);
    EXPECT_EQ(sim->player.command, 0);
    EXPECT_EQ(view->GetSelectMode(), GameView::SelectPlace);
}

// Letting go of Z ends the zoom hold; with Alt the zoom window stays.
TEST_F(PassedOnKeysTest, ZReleaseEndsTheZoomHoldUnlessAlt)
{
    for (const bool alt : { false, true })
    {
        SCOPED_TRACE(alt ? "with Alt" : "without Alt");
        controller->SetZoomEnabled(false);
        engine.FeedKeyPress('z', 0, false, false, false, false);
        ASSERT_TRUE(view->IsPositioningZoom());
        engine.FeedKeyRelease('z', 0, false, false, false, alt);
        EXPECT_EQ(model->GetZoomEnabled(), alt);
    }
}
