// Erase everything, clicked on the bottom bar: the field and the save it came from both go, and the
// undo key brings the field back.
#include <gtest/gtest.h>

#include <memory>

#include "GameTestSupport.h"
#include "ScreenFixture.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "game/view/SplitButton.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"

namespace
{
// The bar's "Erase everything" button, in window pixels.
constexpr int EraseX = 629 - 159 + 8, EraseY = 408 + 7;

// Adds a particle count and a full mouse click to the open game screen. The count reads the
// particle slots directly, so it is right straight after a change, without waiting for a frame.
class EraseEverythingTest : public gametest::OpenScreenFixture
{
protected:
    int Count() const
    {
        int n = 0;
        for (const Particle &p : sim->parts)
            n += p.type != 0;
        return n;
    }
    void Click(int x, int y)
    {
        engine.Tick();
        engine.FeedMouseMove(x, y);
        engine.FeedMouseDown(x, y, 1);
        engine.FeedMouseUp(x, y, 1);
        engine.Tick();
    }
};
}

TEST_F(EraseEverythingTest, TheErasedSaveIsNoLongerCurrentAndUndoBringsTheFieldBack)
{
    for (const bool online : { false, true })
    {
        SCOPED_TRACE(online ? "an online save" : "a local file");
        // The second pass starts with the two particles that undo restored in the first, so the
        // field is emptied again.
        sim->Clear();
        ASSERT_GE(sim->CreatePart(-1, 100, 100, PT_STNE), 0);
        if (online)
        {
            SaveInfo record(5, 0, 0, 0, 0, "someone", String("Bridge"));
            // The save is built while only the stone exists, so it holds one particle.
            record.SetGameSave(sim->BuildSaveWhole(true));
            ASSERT_TRUE(controller->LoadSave(&record));
        }
        else
        {
            SaveFile file("Saves/bridge.kvs");
            file.SetGameSave(sim->BuildSaveWhole(true));
            ASSERT_TRUE(controller->LoadSaveFile(&file));
        }
        // Water is added after loading, so field and save differ: undo must give two particles,
        // where reloading the save would give one.
        ASSERT_GE(sim->CreatePart(-1, 101, 100, PT_WATR), 0);
        ASSERT_EQ(Count(), 2);
        // These two checks make sure a save is current before the click; otherwise the checks
        // after it could pass without the erase doing anything.
        ASSERT_TRUE(view->GetReloadButton()->enabled);
        ASSERT_NE(view->GetSaveButton()->GetText(), String("[untitled simulation]"));

        Click(EraseX, EraseY);
        EXPECT_EQ(Count(), 0);
        EXPECT_EQ(view->GetSaveButton()->GetText(), String("[untitled simulation]"));
        EXPECT_FALSE(view->GetReloadButton()->enabled);
        EXPECT_EQ(model->GetSave(), nullptr);
        EXPECT_EQ(model->GetSaveFile(), nullptr);
        // Reload has nothing left to bring back.
        controller->ReloadSave();
        // A save still remembered would have put the stone back and made this 1.
        EXPECT_EQ(Count(), 0);

        // Ctrl+Z, with Ctrl given by the flag alone. Two particles show that the field as it was
        // before the click returned, including the unsaved water.
        engine.FeedKeyPress('z', 0, false, false, true, false);
        engine.FeedKeyRelease('z', 0, false, false, true, false);
        EXPECT_EQ(Count(), 2);
    }
}
