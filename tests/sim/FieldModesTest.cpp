// The field's modes as one record: setting them (the gravity worker and the border walls with them), and
// carrying them through a save.
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>
#include "save/GameSave.h"
#include "sim/Air.h"
#include "sim/NewtonianGravity.h"
#include "sim/Simulation.h"

namespace
{
// The values the frame step reads, gathered from where they live.
FieldModes StoredModes(const Simulation &sim)
{
    return FieldModes{sim.gravityMode, sim.air->airMode, sim.edgeMode, sim.legacyHeat, sim.waterEqualisation,
                      sim.ambientHeatEnabled, sim.gravity->workerRunning != 0};
}

// A value in the main-side gravity grid that only a start or a stop of the worker wipes: shows whether
// the worker was touched.
constexpr float Marker = 7.0f;
}

// Outside the unnamed namespace, so that the test framework's messages find it.
static std::ostream &operator<<(std::ostream &out, const FieldModes &m)
{
    return out << "{gravity " << m.gravityMode << ", air " << m.airMode << ", edge " << m.edgeMode << ", legacy "
               << m.legacyHeat << ", water " << m.waterEqualisation << ", heat " << m.ambientHeat << ", worker "
               << m.newtonianGravity << "}";
}

TEST(FieldModes, SettingThemInTurnLeavesEachSetAsAsked)
{
    struct Step
    {
        FieldModes modes;
        GravityRestart restart;
        FieldModes expected;
        bool workerTouched; // started or stopped by this step
    };
    const FieldModes none;
    const FieldModes gravity{2, 3, 1, 1, 1, 1, true};
    const FieldModes later{0, 4, 2, 0, 1, 0, true};
    const FieldModes off{1, 0, 0, 0, 0, 1, false};
    const std::vector<Step> steps = {
        {none, GravityRestart::WhenChanged, none, false},
        {gravity, GravityRestart::WhenChanged, gravity, true},
        // on again: a running worker is left running, with what it has computed
        {gravity, GravityRestart::WhenChanged, gravity, false},
        {later, GravityRestart::WhenChanged, later, false},
        // ... unless the field starts afresh
        {later, GravityRestart::Always, later, true},
        {off, GravityRestart::WhenChanged, off, true},
        // off again
        {off, GravityRestart::WhenChanged, off, false},
        {off, GravityRestart::Always, off, true},
        // an unknown edge mode is taken as void
        {FieldModes{0, 0, 9, 0, 0, 0, false}, GravityRestart::WhenChanged, none, false},
    };
    auto sim = std::make_unique<Simulation>();
    for (size_t k = 0; k < steps.size(); k++)
    {
        const Step &step = steps[k];
        SCOPED_TRACE(testing::Message() << "step " << k << " " << step.modes);
        sim->gravityX[5] = Marker;
        sim->SetModes(step.modes, step.restart);
        EXPECT_EQ(sim->Modes(), step.expected);
        EXPECT_EQ(StoredModes(*sim), step.expected);
        EXPECT_EQ(sim->gravityX[5] != Marker, step.workerTouched);
        // Whatever happened to the worker, the field reads the grids it holds now.
        EXPECT_EQ(sim->gravityX, sim->gravity->gravityX.get());
        EXPECT_EQ(sim->gravMap, sim->gravity->gravMap.get());
        const unsigned char border = step.expected.edgeMode == 1 ? WL_WALL : WL_ERASE;
        EXPECT_EQ(sim->wallMap[0][0], border);
        EXPECT_EQ(sim->wallMap[CELL_ROWS - 1][CELL_COLUMNS / 2], border);
    }
}

TEST(FieldModes, OneModeAloneLeavesTheOthersTheWorkerAndTheWallsAlone)
{
    auto sim = std::make_unique<Simulation>();
    const FieldModes start{2, 3, 1, 0, 0, 0, true};
    sim->SetModes(start);
    sim->wallMap[0][4] = WL_ERASE; // a gap cut in the solid border by hand
    sim->gravityX[5] = Marker;

    struct Case
    {
        int FieldModes::*mode;
        int value;
    };
    const Case cases[] = {
        {&FieldModes::gravityMode, 1}, {&FieldModes::airMode, 4},           {&FieldModes::legacyHeat, 1},
        {&FieldModes::waterEqualisation, 1}, {&FieldModes::ambientHeat, 1}, {&FieldModes::edgeMode, 1},
    };
    FieldModes expected = start;
    for (const Case &c : cases)
    {
        sim->SetMode(c.mode, c.value);
        expected.*c.mode = c.value;
        EXPECT_EQ(sim->Modes(), expected);
    }
    EXPECT_EQ(sim->gravityX[5], Marker);
    EXPECT_EQ(sim->wallMap[0][4], WL_ERASE); // the edge mode did not change: the border is not drawn again

    sim->SetMode(&FieldModes::edgeMode, 0);
    EXPECT_EQ(sim->wallMap[0][0], WL_ERASE);
    sim->SetModes(FieldModes{0, 0, 0, 0, 0, 0, false});
}

TEST(FieldModes, ASaveCarriesThemFromOneFieldToAnother)
{
    const FieldModes cases[] = {
        FieldModes(),
        FieldModes{2, 3, 1, 1, 1, 1, true},
        FieldModes{1, 4, 2, 0, 1, 0, false},
        FieldModes{0, 1, 0, 1, 0, 1, true},
    };
    for (const FieldModes &modes : cases)
    {
        SCOPED_TRACE(testing::Message() << modes);
        auto from = std::make_unique<Simulation>();
        from->SetModes(modes);
        std::unique_ptr<GameSave> built = from->BuildSaveWhole(false);
        from->SetModes(FieldModes());

        // Through the file format, as a save on disk is read.
        GameSave read(built->Serialise());
        read.Expand();
        auto to = std::make_unique<Simulation>();
        to->SetModes(FieldModes{1, 2, 1, 1, 1, 1, !modes.newtonianGravity});
        to->LoadOptions(&read);
        EXPECT_EQ(to->Modes(), modes);
        EXPECT_EQ(StoredModes(*to), modes);
        to->SetModes(FieldModes());
    }
}

TEST(FieldModes, LoadingASavesModesStartsTheGravityWorkerAfresh)
{
    auto sim = std::make_unique<Simulation>();
    sim->SetModes(FieldModes{0, 0, 0, 0, 0, 0, true});
    std::unique_ptr<GameSave> save = sim->BuildSaveWhole(false);
    sim->gravityX[5] = Marker;
    sim->LoadOptions(save.get());
    EXPECT_TRUE(sim->Modes().newtonianGravity);
    EXPECT_NE(sim->gravityX[5], Marker);
    sim->LoadOptions(nullptr);
    sim->SaveOptions(nullptr);
    EXPECT_TRUE(sim->Modes().newtonianGravity);
    sim->SetModes(FieldModes());
}
