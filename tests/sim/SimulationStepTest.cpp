/*
 * Drives the simulation through single frames and checks the bookkeeping around particle movement:
 * maps, free list, counters, wall and electricity cells, wireless channels, respawns and stacking.
 * Each test writes state straight into the simulation, advances it and compares exact values. Most
 * run whole frames. Where a particle's own update would blur the result, a test calls BeginFrame,
 * EndFrame or RebuildParticleMaps alone. Fields written by hand bypass the usual bookkeeping, so a
 * test sets the matching request flag or last active index itself.
 */
#include <cstring>
#include "FrameTestSupport.h"
#include "sim/Air.h"
#include "sim/SimulationInternals.h"

namespace
{
class SimulationStepTest : public FrameTest
{
};
}

// Pausing splits a frame in two: map rebuilding and the sand colour phase go on, while the frame
// counter, electricity decay and movement stop.
TEST_F(SimulationStepTest, PausedFieldRunsOnlyThePreStepAndASingleFrameStepRunsOnce)
{
    int i = Put(PT_SAND, 100.0f, 100.0f);
    sim->elecMap[10][10] = 5;
    sim->paused = 1;
    Frame(); // the first frame after a clear recounts; a paused frame leaves the request for later
    const int frame = sim->frameCount;
    const int phase = sim->Internals().sandColourPhase;
    const Particle before = sim->parts[i];

    // An edit while paused is seen by the rebuilt maps, and nothing else moves.
    sim->parts[i].x = 120.0f;
    Frames(3);
    EXPECT_EQ(sim->frameCount, frame);
    // The phase advances by one for each paused frame and wraps at 360, so a start at 358 would
    // end at 1.
    EXPECT_EQ(sim->Internals().sandColourPhase, (phase + 3) % 360);
    EXPECT_EQ(sim->elecMap[10][10], 5);
    EXPECT_EQ(sim->parts[i].y, before.y);
    // Maps are indexed row first, [y][x]. The old pixel must be empty as well, or the grain would
    // be found in two places.
    EXPECT_EQ(sim->pmap[100][100], 0);
    EXPECT_EQ(sim->pmap[100][120], PMAP(i, PT_SAND));

    // The request lets one full frame through although paused stays set. It is used up by that
    // frame, so the next Frame() is a paused one again.
    sim->framesToRender = 1;
    Frame();
    EXPECT_EQ(sim->frameCount, frame + 1);
    EXPECT_EQ(sim->framesToRender, 0);
    EXPECT_EQ(sim->elecMap[10][10], 4);
    EXPECT_GT(sim->parts[i].y, before.y); // the sand fell once
    const float fell = sim->parts[i].y;
    Frame();
    EXPECT_EQ(sim->frameCount, frame + 1);
    EXPECT_EQ(sim->parts[i].y, fell);
}

// While debugNextParticle is not 0 a frame counts as half done, and rebuilding the maps then would
// change them under the particles still to be updated.
TEST_F(SimulationStepTest, AFrameHeldOpenByTheDebuggerKeepsItsMaps)
{
    int i = Put(PT_DMND, 100.0f, 100.0f);
    sim->debugNextParticle = 5;
    sim->parts[i].x = 150.0f; // an edit the maps do not see until the frame is finished
    sim->BeginFrame();
    EXPECT_EQ(sim->pmap[100][100], PMAP(i, PT_DMND));
    EXPECT_EQ(sim->pmap[100][150], 0);
    sim->debugNextParticle = 0;
    sim->BeginFrame();
    EXPECT_EQ(sim->pmap[100][150], PMAP(i, PT_DMND));
}

TEST_F(SimulationStepTest, EmpFlashDecaysWithoutGoingNegative)
{
    // Each row is the start value, then the value after one and after two frames. The loss shrinks
    // with the value: 100 loses 6, then 94 loses 5, and 3 loses 2. Taking 2 from 1 would give -1,
    // so the result has to stop at 0.
    const int cases[][3] = {{100, 94, 89}, {1, 0, 0}, {3, 1, 0}, {0, 0, 0}};
    for (const auto &c : cases)
    {
        sim->empFlash = c[0];
        Frame();
        EXPECT_EQ(sim->empFlash, c[1]) << c[0];
        Frame();
        EXPECT_EQ(sim->empFlash, c[2]) << c[0];
    }
}

// A free slot keeps the index of the next free slot in its life field, and -1 ends the chain.
TEST_F(SimulationStepTest, RebuildRelinksTheFreeListInIndexOrderAndEndsIt)
{
    for (int k = 0; k < 10; k++)
        Put(PT_DMND, 20.0f + k, 50.0f);
    // The slots are killed out of order on purpose: only a relinking by index gives 2, 7, 9 and
    // then 10. Slot 9 was the highest in use, so the last active index drops to 8.
    sim->KillPart(7);
    sim->KillPart(2);
    sim->KillPart(9);
    sim->RebuildParticleMaps(false);
    EXPECT_EQ(sim->lastActiveIndex, 8);
    EXPECT_EQ(sim->Internals().firstFreeIndex, 2);
    EXPECT_EQ(sim->parts[2].life, 7);
    EXPECT_EQ(sim->parts[7].life, 9);
    EXPECT_EQ(sim->parts[9].life, 10); // on into the untouched slots above
    EXPECT_EQ(sim->parts[10].life, 11);
    EXPECT_EQ(sim->particleCount, 7);

    // A field whose last slot is in range and free ends the list there.
    sim->Clear();
    sim->parts[MAX_PARTICLES - 1].type = 0;
    sim->parts[MAX_PARTICLES - 2].type = PT_DMND;
    sim->parts[MAX_PARTICLES - 2].x = 30.0f;
    sim->parts[MAX_PARTICLES - 2].y = 30.0f;
    // The particle was written without CreatePart, so the last active index is raised by hand to
    // make the rebuild reach the top of the array.
    sim->lastActiveIndex = MAX_PARTICLES - 1;
    sim->RebuildParticleMaps(false);
    EXPECT_EQ(sim->lastActiveIndex, MAX_PARTICLES - 2);
    EXPECT_EQ(sim->Internals().firstFreeIndex, 0);
    // The link steps over the occupied slot MAX_PARTICLES - 2 to the last slot, which has nothing
    // after it.
    EXPECT_EQ(sim->parts[MAX_PARTICLES - 3].life, MAX_PARTICLES - 1);
    EXPECT_EQ(sim->parts[MAX_PARTICLES - 1].life, -1);
}

// A type is used as an index into the element table, so a bad one has to go before its properties
// are read.
TEST_F(SimulationStepTest, RebuildRemovesUnknownAndDisabledTypesBeforeLookingThemUp)
{
    int a = Put(PT_DMND, 40.0f, 40.0f);
    int b = Put(PT_DMND, 41.0f, 40.0f);
    int c = Put(PT_DMND, 42.0f, 40.0f);
    int d = Put(PT_DMND, 43.0f, 40.0f);
    sim->parts[a].type = 600;
    sim->parts[b].type = -3;
    sim->parts[c].type = 300; // in range, but no element
    // The types were changed behind the counters' back. The recount brings the diamond count from
    // the four created to the one left.
    sim->Internals().elementRecount = true;
    Frame();
    EXPECT_EQ(sim->parts[a].type, 0);
    EXPECT_EQ(sim->parts[b].type, 0);
    EXPECT_EQ(sim->parts[c].type, 0);
    EXPECT_EQ(sim->parts[d].type, PT_DMND);
    EXPECT_EQ(sim->elementCount[PT_DMND], 1);
    EXPECT_EQ(sim->pmap[40][40], 0);
    // The removed slots are handed out again, lowest first.
    EXPECT_EQ(sim->CreatePart(-1, 100, 100, PT_DMND), a);
}

// Ageing happens in the rebuild when its argument is true. Calling the rebuild directly keeps the
// particles' own updates out of the result.
TEST_F(SimulationStepTest, LifeDecreasesAndKillsOutsideStasisOnly)
{
    // FIRE's life counts down and the particle goes when it reaches 0.
    ASSERT_TRUE(sim->elements[PT_FIRE].Properties & PROP_LIFE_DEC);
    // Both flags are preconditions: without them the fire would survive for a reason that has
    // nothing to do with stasis.
    ASSERT_TRUE(sim->elements[PT_FIRE].Properties & (PROP_LIFE_KILL | PROP_LIFE_KILL_DEC));
    int free = Put(PT_FIRE, 40.0f, 40.0f);
    int frozen = Put(PT_FIRE, 80.0f, 80.0f);
    int plasma = Put(PT_PLSM, 120.0f, 120.0f);
    // A life of 1 is one step from death, so a single rebuild tells the free particle from the
    // frozen one.
    sim->parts[free].life = 1;
    sim->parts[frozen].life = 1;
    sim->parts[plasma].life = 5;
    sim->parts[plasma].tmp2 = 1;
    sim->wallMap[80 / CELL][80 / CELL] = WL_STASIS;
    sim->RebuildParticleMaps(true);
    EXPECT_EQ(sim->parts[free].type, 0);
    EXPECT_EQ(sim->parts[frozen].type, PT_FIRE);
    EXPECT_EQ(sim->parts[frozen].life, 1);
    EXPECT_EQ(sim->parts[plasma].life, 5);
    // Without decay (a loaded save) nothing ages.
    sim->wallMap[80 / CELL][80 / CELL] = 0;
    // With true, the fire no longer in stasis would fall from 1 to 0 and be removed like the first
    // one.
    sim->RebuildParticleMaps(false);
    EXPECT_EQ(sim->parts[frozen].type, PT_FIRE);
}

TEST_F(SimulationStepTest, WallCellsSetTheAirBlockingAndElectricityDecays)
{
    struct Case
    {
        // The wall and its charge before the frame, the two air flags expected after it, and the
        // charge left after one step of decay.
        int wall, elec;
        unsigned char blockAir, blockHeat;
        unsigned char elecAfter;
    } cases[] = {
        {WL_WALL, 0, 1, 8, 0},  {WL_CNDTW, 3, 1, 8, 2}, {WL_NOAIR, 0, 1, 8, 0}, {WL_EWALL, 1, 1, 8, 0},
        {WL_EWALL, 5, 0, 0, 4}, {WL_GRVTY, 0, 0, 8, 0}, {WL_FAN, 0, 0, 0, 0},   {0, 9, 0, 0, 8},
    };
    int k = 0;
    for (const Case &c : cases)
    {
        // Cells are two apart, at 10, 12 and so on to 24, so no case touches its neighbour. The
        // second loop restarts k to find the same cells.
        int cx = 10 + 2 * k++, cy = 20;
        sim->wallMap[cy][cx] = (unsigned char)c.wall;
        sim->elecMap[cy][cx] = (unsigned char)c.elec;
    }
    Frame();
    k = 0;
    for (const Case &c : cases)
    {
        int cx = 10 + 2 * k++, cy = 20;
        SCOPED_TRACE(testing::Message() << "wall " << c.wall << " elec " << c.elec);
        EXPECT_EQ(sim->elecMap[cy][cx], c.elecAfter);
        EXPECT_EQ(sim->air->blockAir[cy][cx], c.blockAir);
        EXPECT_EQ(sim->air->blockAirHeat[cy][cx], c.blockHeat);
    }
}

TEST_F(SimulationStepTest, LoveBlocksAreRedrawnAsHeartsAndParticlesAtTheEdgeGo)
{
    Put(PT_LOVE, 5.0f, 100.0f);
    // Block (2, 3) spans pixels 18..26 x 27..35; (0, 0) of the heart is empty, (2, 0) is set.
    Put(PT_LOVE, 18.0f, 27.0f);
    int other = Put(PT_DMND, 19.0f, 27.0f);
    sim->BeginFrame();
    EXPECT_EQ(sim->pmap[100][5], 0);
    // The particle that asked for the heart stood on one of its empty pixels, so it is gone too.
    EXPECT_EQ(sim->pmap[27][18], 0);
    EXPECT_EQ(sim->pmap[27][19], PMAP(other, PT_DMND));
    int hearts = 0;
    for (int v = 0; v < 9; v++)
        for (int u = 0; u < 9; u++)
            hearts += TypeAt(18 + u, 27 + v) == PT_LOVE;
    EXPECT_EQ(hearts, 20);
    EXPECT_EQ(TypeAt(20, 27), PT_LOVE);
    // Offset (4, 8) is the middle of the block's bottom row, and (4, 4) below is its centre, which
    // stays empty.
    EXPECT_EQ(TypeAt(22, 35), PT_LOVE);
    EXPECT_EQ(TypeAt(22, 31), 0);
}

TEST_F(SimulationStepTest, WireCopiesItsStateAndPipeRequestsBecomeStates)
{
    int w = Put(PT_WIRE, 60.0f, 60.0f);
    sim->parts[w].ctype = 2;
    int p = Put(PT_PPIP, 70.0f, 60.0f);
    // The top bit marks a request. It becomes the state bit 0x10000000 and the low bits, 0x123,
    // stay. Comparing as unsigned avoids the sign of the top bit.
    sim->parts[p].tmp = int(0x80000000u | 0x00000123u);
    // The flag announces that some pipe holds a request, and the pass clears it once they are
    // converted.
    sim->Internals().pipeRequestsPending = true;
    sim->BeginFrame(); // the pipe's own update would act on the request in the same frame
    EXPECT_EQ(sim->parts[w].tmp, 2);
    EXPECT_EQ(unsigned(sim->parts[p].tmp), 0x10000123u);
    EXPECT_FALSE(sim->Internals().pipeRequestsPending);
}

// Column 1 collects what is sent for the next frame and column 0 is what can be read now. Two
// pending frames are needed: one to move the signal over, one to clear it.
TEST_F(SimulationStepTest, WirelessChannelsShiftWhilePending)
{
    sim->wirelessChannels[7][1] = 1;
    sim->wirelessPending = 2;
    Frame();
    EXPECT_EQ(sim->wirelessChannels[7][0], 1);
    EXPECT_EQ(sim->wirelessChannels[7][1], 0);
    EXPECT_EQ(sim->wirelessPending, 1);
    Frame();
    EXPECT_EQ(sim->wirelessChannels[7][0], 0);
    EXPECT_EQ(sim->wirelessPending, 0);
}

TEST_F(SimulationStepTest, PlayersRespawnAtTheirSpawnPointsOneFrameApart)
{
    int s1 = Put(PT_SPAWN, 100.7f, 200.7f);
    int s2 = Put(PT_SPAWN2, 300.0f, 200.0f);
    sim->player.spawnId = s1;
    sim->player2.spawnId = s2;
    // BeginFrame alone does the respawn, so the new stickman has not moved when its position is
    // compared.
    sim->BeginFrame();
    EXPECT_TRUE(sim->player.spawned);
    EXPECT_FALSE(sim->player2.spawned);
    EXPECT_EQ(CountType(PT_STKM), 1);
    for (int k = 0; k <= sim->lastActiveIndex; k++)
        if (sim->parts[k].type == PT_STKM)
        {
            EXPECT_EQ(sim->parts[k].x, 100.0f); // truncated, not rounded
            EXPECT_EQ(sim->parts[k].y, 200.0f);
        }
    sim->BeginFrame();
    EXPECT_TRUE(sim->player2.spawned);
    EXPECT_EQ(CountType(PT_STKM2), 1);
}

TEST_F(SimulationStepTest, AmbientHeatGainedInAFrameRaisesPressure)
{
    sim->ambientHeatEnabled = 1;
    Frame();
    // Making the previous heat equal to the present leaves the 100 degrees added below as the only
    // gain, which EndFrame turns into 0.256 of pressure.
    std::memcpy(sim->Internals().previousAmbientHeat, sim->ambientHeat, sizeof(sim->Internals().previousAmbientHeat));
    const float before = sim->pressure[40][40];
    sim->ambientHeat[40][40] += 100.0f;
    sim->EndFrame();
    EXPECT_NEAR(sim->pressure[40][40] - before, 0.256f, 1e-5f);
}

TEST_F(SimulationStepTest, DetectStackingTurnsAnOverloadedPixelIntoOneBlackHole)
{
    int first = -1;
    for (int k = 0; k < 1600; k++)
    {
        // Each call adds another particle to the same pixel, so 1600 slots share it. The lone
        // diamond is the control that must survive.
        int i = Put(PT_DMND, 200.0f, 200.0f);
        if (k == 0)
            first = i;
    }
    int lone = Put(PT_DMND, 220.0f, 200.0f);
    sim->Internals().stackingCheckRequested = true;
    sim->RebuildParticleMaps(false);
    sim->DetectStacking();
    EXPECT_FALSE(sim->Internals().stackingCheckRequested);
    // The lowest slot of the stack becomes the black hole, and its tmp records how many particles
    // were there, itself included. The other 1599 are removed.
    EXPECT_EQ(sim->parts[first].type, PT_NBHL);
    EXPECT_EQ(sim->parts[first].tmp, 1600);
    EXPECT_EQ(sim->parts[first].temp, MAX_TEMP);
    EXPECT_EQ(CountType(PT_DMND), 1);
    EXPECT_EQ(sim->parts[lone].type, PT_DMND);
}
