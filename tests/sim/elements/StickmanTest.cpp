// The walking figures: a player on a floor walks, jumps, picks up, shoots and dies; fighters chase players;
// spawn points bring players back.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "sim/SimulationInternals.h"
#include "sim/elements/FieldArt.h"
#include "sim/elements/Element_STKM.h"

namespace
{
constexpr int FloorY = 250;

// A floor thick enough for a fighter to see ground ahead (it looks 3 and 6 pixels below its feet).
void ThickFloor(FieldArt &f, int x1, int x2)
{
    for (int y = FloorY; y < FloorY + 10; y++)
        f.Run(x1, y, x2, y, PT_DMND);
}

class StickmanTest : public FieldArtTest
{
protected:
    Simulation &sim = field.Sim();

    void Floor(int x1, int x2) { ThickFloor(field, x1, x2); }

    // A player standing on the floor, settled for a few frames; carries what the game screen gives it.
    int Player(int x, int type = PT_STKM, int element = PT_DUST)
    {
        int i = sim.CreatePart(-1, x, FloorY - 13, type);
        EXPECT_GE(i, 0);
        Record(type).element = element;
        field.Step(20);
        return i;
    }

    // A player floating at (300, 200) with gravity off, carrying an element. Tests run its turns alone
    // (UpdateParticleRange up to its index), so what it makes is not moved in the same pass.
    int Floating(int element)
    {
        sim.gravityMode = 1;
        int i = sim.CreatePart(-1, 300, 200, PT_STKM);
        EXPECT_GE(i, 0);
        sim.player.element = element;
        return i;
    }

    // A floating player holding Down, facing a side (2 right, 1 left, 0 never turned).
    int Shooting(int element, unsigned char facing)
    {
        int i = Floating(element);
        sim.player.lastCommand = facing;
        sim.player.command = 8;
        return i;
    }

    Stickman &Record(int type) { return type == PT_STKM2 ? sim.player2 : sim.player; }

    // One particle turn for everything, without the frame's air step (which would move the pressure).
    void Pass() { sim.UpdateParticleRange(0, MAX_PARTICLES); }
};

TEST_F(StickmanTest, RightAndLeftWalkAlongTheFloor)
{
    for (int type : {PT_STKM, PT_STKM2})
        for (int command : {1, 2})
        {
            SCOPED_TRACE(testing::Message() << "type " << type << ", command " << command);
            FieldArt f;
            Simulation &s = f.Sim();
            ThickFloor(f, 20, 590);
            int i = s.CreatePart(-1, 300, FloorY - 13, type);
            ASSERT_GE(i, 0);
            Stickman &record = type == PT_STKM ? s.player : s.player2;
            f.Step(20);
            const float x0 = s.parts[i].x, y0 = s.parts[i].y;
            record.command = (unsigned char)command;
            f.Step(60);
            ASSERT_EQ(s.parts[i].type, type);
            const float walked = s.parts[i].x - x0;
            EXPECT_GT(command == 2 ? walked : -walked, 40.0f);
            // Still on its feet, on the floor: the head bobs with the steps.
            EXPECT_NEAR(s.parts[i].y, y0, 5.0f);
        }
}

TEST_F(StickmanTest, UpJumpsFromTheFloorAndLandsAgain)
{
    Floor(100, 500);
    int i = Player(300);
    const float rest = sim.parts[i].y;
    sim.player.command = 4;
    field.Step(1);
    sim.player.command = 0;
    float highest = rest;
    for (int k = 0; k < 40; k++)
    {
        field.Step(1);
        highest = std::min(highest, sim.parts[i].y);
    }
    EXPECT_LT(highest, rest - 5.0f);
    field.Step(60);
    EXPECT_NEAR(sim.parts[i].y, rest, 3.0f);
}

TEST_F(StickmanTest, PressureOfFourAndAHalfKillsUnlessTheFigureHasFanPower)
{
    struct Case
    {
        float pressure;
        bool fan;
        bool survives;
    } cases[] = {{4.49f, false, true}, {4.5f, false, false}, {100.0f, true, true}, {-50.0f, false, true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pressure " << c.pressure << ", fan " << c.fan);
        FieldArt f;
        Simulation &s = f.Sim();
        int i = s.CreatePart(-1, 300, 200, PT_STKM);
        ASSERT_GE(i, 0);
        s.player.element = PT_WATR;
        s.player.fan = c.fan;
        s.pressure[200 / CELL][300 / CELL] = c.pressure;
        s.UpdateParticleRange(0, i);
        EXPECT_EQ(s.parts[i].type == PT_STKM, c.survives);
        EXPECT_EQ(s.player.spawned != 0, c.survives);
        // A dying figure bursts into what it carried, on the border of the square round its head.
        EXPECT_EQ(f.CountIn(PT_WATR, 298, 198, 302, 202), c.survives ? 0 : 16);
        EXPECT_EQ(f.CountIn(PT_WATR, 299, 199, 301, 201), 0);
    }
}

TEST_F(StickmanTest, PicksUpWhatItTouchesAndShootsItTheWayItFaces)
{
    Floor(100, 500);
    int i = Player(300);
    int x = int(sim.parts[i].x + 0.5f), y = int(sim.parts[i].y + 0.5f);
    // Sand beside the head is picked up; the grain stays where it was.
    int sand = field.Put(x + 2, y - 1, PT_SAND);
    ASSERT_GE(sand, 0);
    sim.UpdateParticleRange(0, i);
    EXPECT_EQ(sim.player.element, PT_SAND);
    EXPECT_EQ(sim.parts[i].ctype, PT_SAND);
    EXPECT_EQ(sim.parts[sand].type, PT_SAND);
    sim.KillPart(sand);

    sim.player.lastCommand = 2;
    sim.player.command = 8;
    x = int(sim.parts[i].x + 0.5f);
    y = int(sim.parts[i].y + 0.5f);
    sim.UpdateParticleRange(0, i);
    sim.player.command = 0;
    // One or three pixels above the head's row, three to its right, thrown rightwards.
    EXPECT_EQ(field.CountIn(PT_SAND, x + 3, y - 3, x + 3, y - 1), 1);
    EXPECT_EQ(field.Count(PT_SAND), 1);
    int shot = field.IndexAt(x + 3, y - 1) >= 0 ? field.IndexAt(x + 3, y - 1) : field.IndexAt(x + 3, y - 3);
    ASSERT_GE(shot, 0);
    EXPECT_FLOAT_EQ(sim.parts[shot].vx, 5.0f);
}

TEST_F(StickmanTest, WhatTheFigureCanCarry)
{
    struct Case
    {
        int touched;
        bool rocketBoots;
        int carried;
    } cases[] = {
        {PT_SAND, false, PT_SAND},  {PT_OIL, false, PT_OIL},   {PT_GAS, false, PT_GAS}, {PT_PHOT, false, PT_PHOT},
        {PT_LOLZ, false, PT_LOLZ},  {PT_TESC, false, PT_LIGH}, {PT_LIGH, false, PT_LIGH},
        {PT_DMND, false, PT_DUST},  {PT_PLSM, true, PT_DUST},  {PT_PLSM, false, PT_PLSM},
        {-1, false, PT_DUST},       {PT_NUM, false, PT_DUST},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "touched " << c.touched);
        Stickman record{};
        record.element = PT_DUST;
        record.fan = 1;
        record.rocketBoots = c.rocketBoots;
        Element_STKM::SetElement(&sim, &record, c.touched);
        EXPECT_EQ(record.element, c.carried);
        EXPECT_EQ(record.fan, c.carried == PT_DUST ? 1 : 0);
    }
}

TEST_F(StickmanTest, HealthFromColdFoodAndRadiation)
{
    struct Case
    {
        const char *what;
        int life;
        float temp;
        int neighbour;
        int expected;
    } cases[] = {
        {"cold costs one life a frame", 100, 242.9f, 0, 99},
        {"a plant heals 5", 90, 300.0f, PT_PLNT, 95},
        {"healing stops at 100", 97, 300.0f, PT_PLNT, 100},
        {"a neutron at 50 takes 26", 50, 300.0f, PT_NEUT, 24},
        {"a neutron at 200 takes a tenth", 200, 300.0f, PT_NEUT, 180},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        FieldArt f;
        Simulation &s = f.Sim();
        s.gravityMode = 1;
        int i = s.CreatePart(-1, 300, 200, PT_STKM);
        ASSERT_GE(i, 0);
        s.parts[i].life = c.life;
        s.parts[i].temp = c.temp;
        int n = c.neighbour ? s.CreatePart(-1, 301, 199, c.neighbour) : -1;
        if (c.neighbour)
        {
            ASSERT_GE(n, 0);
        }
        s.UpdateParticleRange(0, i);
        EXPECT_EQ(s.parts[i].life, c.expected);
        if (c.neighbour)
        {
            EXPECT_EQ(s.parts[n].type, 0); // eaten or absorbed
        }
    }
}

TEST_F(StickmanTest, WarmsUpToBodyTemperatureAndStays)
{
    int i = Floating(PT_DUST);
    ASSERT_GE(i, 0);
    sim.parts[i].temp = 300.0f;
    sim.UpdateParticleRange(0, i);
    EXPECT_FLOAT_EQ(sim.parts[i].temp, 301.0f);
    for (int k = 0; k < 20; k++)
        sim.UpdateParticleRange(0, i);
    EXPECT_NEAR(sim.parts[i].temp, 310.0f, 0.01f);
}

TEST_F(StickmanTest, ShotsAboveTheHeadWhenTheFigureNeverTurned)
{
    int i = Shooting(PT_DMND, 0);
    ASSERT_GE(i, 0);
    sim.UpdateParticleRange(0, i);
    // 4 or 6 pixels above the head (three, then one or three more), no sideways push.
    const int above = field.CountIn(PT_DMND, 300, 194, 300, 194) + field.CountIn(PT_DMND, 300, 196, 300, 196);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(field.Count(PT_DMND), 1);
}

TEST_F(StickmanTest, LightningNeedsThirtyUpdatesToCharge)
{
    int i = Shooting(PT_LIGH, 2);
    ASSERT_GE(i, 0);
    int shots = 0;
    for (int k = 0; k < 61; k++)
    {
        const int before = field.Count(PT_LIGH);
        sim.UpdateParticleRange(0, i);
        shots += field.Count(PT_LIGH) > before;
        for (int j = 0; j <= sim.lastActiveIndex; j++)
            if (sim.parts[j].type == PT_LIGH)
                sim.KillPart(j);
    }
    EXPECT_EQ(shots, 2);
}

TEST_F(StickmanTest, FanPowerBlowsAirInsteadOfShooting)
{
    int i = Shooting(PT_DMND, 2);
    ASSERT_GE(i, 0);
    sim.player.fan = 1;
    sim.UpdateParticleRange(0, i);
    EXPECT_EQ(field.Count(PT_DMND), 0);
    float added = 0.0f;
    for (int cy = 0; cy < CELL_ROWS; cy++)
        for (int cx = 0; cx < CELL_COLUMNS; cx++)
            added += sim.pressure[cy][cx];
    // 81 positions, each 0.03 into four cells.
    EXPECT_NEAR(added, 81 * 4 * 0.03f, 0.01f);
}

TEST_F(StickmanTest, AWrittenCtypeSelectsTheCarriedElement)
{
    int i = Floating(PT_DUST);
    ASSERT_GE(i, 0);
    for (int ctype : {PT_OIL, 9999, -3, PT_146})
    {
        sim.parts[i].ctype = ctype;
        sim.UpdateParticleRange(0, i);
    }
    // Only the real, enabled element was taken; the rest left the figure carrying oil.
    EXPECT_EQ(sim.player.element, PT_OIL);
    EXPECT_EQ(sim.parts[i].ctype, PT_OIL);
}

TEST_F(StickmanTest, WithoutGravityOnlyRocketBootsMoveTheFigure)
{
    for (int boots : {0, 1})
    {
        SCOPED_TRACE(boots);
        FieldArt f;
        Simulation &s = f.Sim();
        s.gravityMode = 1;
        int i = s.CreatePart(-1, 300, 200, PT_STKM);
        ASSERT_GE(i, 0);
        s.player.rocketBoots = (unsigned char)boots;
        s.player.command = 4;
        f.Step(30);
        // Jumps push along gravity, which is nothing here; rocket thrust pushes along the figure's motion
        // and so keeps speeding it up.
        const float moved = std::hypot(s.parts[i].x - 300.0f, s.parts[i].y - 200.0f);
        if (boots)
            EXPECT_GT(moved, 10.0f);
        else
            EXPECT_LT(moved, 3.0f); // only the legs settling to their lengths
        EXPECT_EQ(f.Count(PT_PLSM) > 0, boots == 1);
    }
}

TEST_F(StickmanTest, WallsGiveAndTakePowers)
{
    int i = Floating(PT_DUST);
    ASSERT_GE(i, 0);
    struct Case
    {
        int wall;
        unsigned char fan, boots;
    } cases[] = {{WL_FAN, 1, 0}, {WL_GRVTY, 0, 1}, {WL_EHOLE, 0, 0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.wall);
        sim.player.fan = 0;
        sim.player.rocketBoots = 1;
        // The cell two pixels to the left of the head.
        sim.wallMap[200 / CELL][298 / CELL] = (unsigned char)c.wall;
        sim.UpdateParticleRange(0, i);
        sim.wallMap[200 / CELL][298 / CELL] = 0;
        EXPECT_EQ(sim.player.fan, c.fan);
        EXPECT_EQ(sim.player.rocketBoots, c.wall == WL_FAN ? 1 : c.boots);
    }
}

TEST_F(StickmanTest, WhatTheFeetTouch)
{
    struct Case
    {
        const char *what;
        int type;
        float temp;
        int ctype, tmp;
        int lifeLost; // -1: the figure is removed
    } cases[] = {
        {"room-temperature stone", PT_STNE, 295.15f, 0, 0, 0},
        {"hot stone", PT_STNE, 400.0f, 0, 0, 2},
        {"cold stone", PT_STNE, 200.0f, 0, 0, 2},
        {"acid", PT_ACID, 295.15f, 0, 0, 5},
        {"uranium", PT_URAN, 295.15f, 0, 0, 1},
        {"a black hole", PT_BHOL, 295.15f, 0, 0, -1},
        {"a void", PT_VOID, 295.15f, 0, 0, -1},
        {"a void for dust only", PT_VOID, 295.15f, PT_DUST, 0, 0},
        {"a void for all but stickmen", PT_VOID, 295.15f, PT_STKM, 0, -1},
        {"a void for stickmen only", PT_VOID, 295.15f, PT_STKM, 1, 0},
        {"a portal", PT_PRTI, 295.15f, 0, 0, -1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        FieldArt f;
        Simulation &s = f.Sim();
        int i = s.CreatePart(-1, 300, 200, PT_STKM);
        ASSERT_GE(i, 0);
        int q = f.Put(310, 200, c.type);
        ASSERT_GE(q, 0);
        s.parts[q].temp = c.temp;
        s.parts[q].ctype = c.ctype;
        s.parts[q].tmp = c.tmp;
        Element_STKM::TouchParticle(&s, &s.player, i, 310, 200);
        if (c.lifeLost < 0)
            EXPECT_EQ(s.parts[i].type, 0);
        else
        {
            EXPECT_EQ(s.parts[i].type, PT_STKM);
            EXPECT_EQ(s.parts[i].life, 100 - c.lifeLost);
        }
        if (c.type == PT_PRTI)
        {
            // Held by the portal, the figure still counts as spawned and is not respawned.
            EXPECT_EQ(s.player.spawned, 1);
            EXPECT_EQ(s.Internals().portalParticles[s.parts[q].tmp][1][0].type, PT_STKM);
        }
    }
}

TEST_F(StickmanTest, PhotonShotsGoSidewaysOrVanish)
{
    int i = Shooting(PT_PHOT, 1);
    ASSERT_GE(i, 0);
    int made = 0;
    for (int k = 0; k < 30; k++)
    {
        sim.UpdateParticleRange(0, i);
        for (int j = 0; j <= sim.lastActiveIndex; j++)
            if (sim.parts[j].type == PT_PHOT)
            {
                EXPECT_FLOAT_EQ(sim.parts[j].vx, -3.0f);
                EXPECT_EQ(sim.parts[j].vy, 0.0f);
                sim.KillPart(j);
                made++;
            }
    }
    // A third of the draws give no photon.
    EXPECT_GT(made, 10);
    EXPECT_LT(made, 30);
}

// ---------------------------------------------------------------------------------------------------------
// Fighters

TEST_F(StickmanTest, AFighterChasesTheStickman)
{
    Floor(60, 560);
    int player = Player(150);
    int fighter = sim.CreatePart(-1, 450, FloorY - 13, PT_FIGH);
    ASSERT_GE(fighter, 0);
    const float start = sim.parts[fighter].x - sim.parts[player].x;
    field.Step(300);
    ASSERT_EQ(sim.parts[fighter].type, PT_FIGH);
    EXPECT_EQ(sim.parts[fighter].tmp2, 1);
    const float now = sim.parts[fighter].x - sim.parts[player].x;
    EXPECT_LT(std::fabs(now), start - 100.0f);
    // Carrying dust it walks up to the player and does not shoot.
    EXPECT_EQ(field.Count(PT_DUST), 0);
}

TEST_F(StickmanTest, AFighterWithoutATargetStandsStill)
{
    Floor(100, 500);
    int fighter = sim.CreatePart(-1, 300, FloorY - 13, PT_FIGH);
    ASSERT_GE(fighter, 0);
    Stickman &record = sim.fighters[sim.parts[fighter].tmp];
    record.command = 3;
    field.Step(30);
    EXPECT_EQ(record.command, 0);
    EXPECT_EQ(record.lastCommand, 0);
    EXPECT_EQ(sim.parts[fighter].tmp2, 0);
    EXPECT_NEAR(sim.parts[fighter].x, 300.0f, 1.0f);
}

TEST_F(StickmanTest, AFighterTargetsTheNearerPlayerAndTheFirstOnATie)
{
    struct Case
    {
        int x1, x2;
        int target; // 1 or 2
    } cases[] = {{200, 420, 1}, {180, 400, 2}, {191, 411, 1}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x1 << " " << c.x2);
        FieldArt f;
        Simulation &s = f.Sim();
        ThickFloor(f, 100, 500);
        ASSERT_GE(s.CreatePart(-1, c.x1, FloorY - 13, PT_STKM), 0);
        ASSERT_GE(s.CreatePart(-1, c.x2, FloorY - 13, PT_STKM2), 0);
        int fighter = s.CreatePart(-1, 300, FloorY - 13, PT_FIGH);
        ASSERT_GE(fighter, 0);
        s.UpdateParticleRange(fighter, fighter);
        // The fighter walks towards its target: left for the first player here, right for the second.
        EXPECT_EQ(s.fighters[s.parts[fighter].tmp].command & 3, c.target == 1 ? 1 : 2);
    }
}

TEST_F(StickmanTest, AFighterShootsOnlyWhatHurtsAtCloseRange)
{
    struct Case
    {
        int element;
        bool shoots;
    } cases[] = {{PT_DUST, false}, {PT_LIGH, true},  {PT_NEUT, true}, {PT_ACID, true},
                 {PT_URAN, true},  {PT_LNTG, true},  {PT_FIRE, true}, {PT_WATR, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "element " << c.element);
        FieldArt f;
        Simulation &s = f.Sim();
        s.gravityMode = 1;
        ASSERT_GE(s.CreatePart(-1, 300, 200, PT_STKM), 0);
        int fighter = s.CreatePart(-1, 310, 200, PT_FIGH);
        ASSERT_GE(fighter, 0);
        Stickman &record = s.fighters[s.parts[fighter].tmp];
        record.element = c.element;
        s.UpdateParticleRange(fighter, fighter);
        EXPECT_EQ((record.command & 8) != 0, c.shoots);
    }
}

TEST_F(StickmanTest, AFighterWhoseNumberNamesNoRecordIsRemoved)
{
    for (int tmp : {100, -1, 1 << 30})
    {
        SCOPED_TRACE(tmp);
        FieldArt f;
        Simulation &s = f.Sim();
        int other = s.CreatePart(-1, 200, 200, PT_FIGH);
        ASSERT_GE(other, 0);
        int fighter = s.CreatePart(-1, 300, 200, PT_FIGH);
        ASSERT_GE(fighter, 0);
        s.parts[fighter].tmp = tmp;
        const Stickman before = s.fighters[1];
        f.Step(1);
        EXPECT_EQ(s.parts[fighter].type, 0);
        EXPECT_EQ(s.parts[other].type, PT_FIGH);
        // The slot the fighter had claimed is not released by a number it no longer holds.
        EXPECT_EQ(s.fighters[1].spawned, before.spawned);
        EXPECT_EQ(s.Internals().fighterCount, 2);
    }
}

TEST_F(StickmanTest, AHundredFightersAtMost)
{
    int made = 0;
    for (int k = 0; k < 101; k++)
        made += sim.CreatePart(-1, 10 + 5 * k, 100, PT_FIGH) >= 0;
    EXPECT_EQ(made, 100);
    EXPECT_EQ(sim.Internals().fighterCount, 100);
}

// ---------------------------------------------------------------------------------------------------------
// Spawn points

TEST_F(StickmanTest, ADeadPlayerComesBackAtItsSpawnPoint)
{
    Floor(100, 500);
    int i = Player(300);
    ASSERT_EQ(field.Count(PT_SPAWN), 1);
    EXPECT_LT(sim.CreatePart(-1, 200, 100, PT_SPAWN), 0);
    sim.parts[i].life = 0;
    field.Step(2);
    EXPECT_EQ(field.Count(PT_STKM), 1);
    EXPECT_EQ(field.CountIn(PT_STKM, 299, FloorY - 14, 301, FloorY - 12), 1);

    // Without its spawn point it stays dead.
    for (int k = 0; k <= sim.lastActiveIndex; k++)
        if (sim.parts[k].type == PT_SPAWN)
            sim.KillPart(k);
    for (int k = 0; k <= sim.lastActiveIndex; k++)
        if (sim.parts[k].type == PT_STKM)
            sim.parts[k].life = 0;
    field.Step(5);
    EXPECT_EQ(field.Count(PT_STKM), 0);
    EXPECT_EQ(sim.player.spawned, 0);
}
}
