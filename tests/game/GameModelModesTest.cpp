// What the game takes from a save as it opens it: the save's modes in place of the field's, or, for a save
// whose bytes cannot be read, nothing at all; and what it leaves of the caller's save.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameTestSupport.h"
#include "game/model/GameModel.h"
#include "records/ElementIds.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "sim/Simulation.h"

namespace
{
// A collapsed save, as a file or a download holds it, of a field with some DUST and the given modes;
// damaged after it was read, when asked.
std::unique_ptr<GameSave> CollapsedSave(const FieldModes &modes, bool damaged)
{
    auto source = std::make_unique<Simulation>();
    source->CreateBox(10, 10, 19, 14, PT_DUST);
    source->SetModes(modes);
    std::vector<char> bytes = source->BuildSaveWhole(true)->Serialise();
    source->SetModes(FieldModes());
    auto save = std::make_unique<GameSave>(bytes);
    if (damaged)
        for (size_t i = 12; i < save->sourceBytes.size(); ++i)
            save->sourceBytes[i] ^= 0x5A;
    return save;
}

class GameModelModes : public gametest::Fixture
{
};
}

TEST_F(GameModelModes, ASaveReplacesTheFieldsModesAndOneThatCannotBeReadLeavesThem)
{
    const FieldModes before{2, 3, 1, 1, 1, 1, true};
    const FieldModes saved{1, 2, 2, 0, 0, 0, false};
    struct Case
    {
        const char *name;
        bool asFile; // SetSaveFile, or SetSave with a save record
        bool damaged;
    };
    const Case cases[] = {
        {"file", true, false},
        {"record", false, false},
        {"damaged file", true, true},
        {"damaged record", false, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        GameModel model(*client);
        Simulation *sim = model.GetSimulation();
        sim->SetModes(before);
        sim->CreatePart(-1, 100, 100, PT_WATR);

        SaveFile file("field.sbx");
        SaveInfo info(1, 0, 0, 0, 0, "someone", "field");
        GameSave *held;
        if (c.asFile)
        {
            file.SetGameSave(CollapsedSave(saved, c.damaged));
            held = file.GetGameSave();
        }
        else
        {
            info.SetGameSave(CollapsedSave(saved, c.damaged));
            held = info.GetGameSave();
        }
        auto open = [&] {
            if (c.asFile)
                model.SetSaveFile(&file);
            else
                model.SetSave(&info);
        };

        if (c.damaged)
        {
            EXPECT_ANY_THROW(open());
            EXPECT_EQ(sim->Modes(), before);
            EXPECT_EQ(sim->parts[sim->pmap[100][100] >> 9].type, PT_WATR);
            EXPECT_EQ(model.GetSaveFile(), nullptr);
            EXPECT_EQ(model.GetSave(), nullptr);
        }
        else
        {
            open();
            EXPECT_EQ(sim->Modes(), saved);
            EXPECT_EQ(sim->parts[sim->pmap[12][15] >> 9].type, PT_DUST);
            GameSave *current = c.asFile ? model.GetSaveFile()->GetGameSave() : model.GetSave()->GetGameSave();
            ASSERT_NE(current, nullptr);
            EXPECT_FALSE(current->NeedsExpand());
        }
        // The game read its own copy: the caller's save stays collapsed.
        EXPECT_TRUE(held->NeedsExpand());
        sim->SetModes(FieldModes());
    }
}

TEST_F(GameModelModes, ThePlaceSaveIsReadOnceAndADamagedOneLeavesThePreviousOne)
{
    GameModel model(*client);
    std::unique_ptr<GameSave> stamp = CollapsedSave(FieldModes(), false);
    model.SetPlaceSave(stamp.get());
    ASSERT_NE(model.GetPlaceSave(), nullptr);
    EXPECT_FALSE(model.GetPlaceSave()->NeedsExpand());
    EXPECT_FALSE(model.GetPlaceSave()->particles.empty());
    EXPECT_TRUE(stamp->NeedsExpand());

    GameSave *kept = model.GetPlaceSave();
    std::unique_ptr<GameSave> damaged = CollapsedSave(FieldModes(), true);
    EXPECT_ANY_THROW(model.SetPlaceSave(damaged.get()));
    EXPECT_EQ(model.GetPlaceSave(), kept);

    model.SetPlaceSave(nullptr);
    EXPECT_EQ(model.GetPlaceSave(), nullptr);
}
