/*
 * Drives the particle update over small hand-made scenes and checks what it leaves behind: which
 * hooks ran, which particles survived borders and walls, and what charge, stasis, crowding and
 * pressure did to them. A typical test puts particles down, sets the maps around them, runs the
 * update and reads the slots back. The two hooks talk to the tests through the globals below:
 * calls and the seen counts come out of them, scriptResult and scriptNewType go in. Those globals
 * outlive a test, so one that depends on them has to set or reset them itself.
 */
#include <cstring>
#include <string>
#include "FrameTestSupport.h"
#include "sim/Air.h"
#include "sim/ElementScripts.h"
#include "sim/SimulationInternals.h"

namespace
{
// What the update hooks saw: 'E' for the element's own update, 'S' for the script's.
std::string calls;
// Returned by the script hook. In mode 3 a nonzero value keeps the element's own update from
// running.
int scriptResult = 0;
// When nonzero, the script hook turns the particle into this type before it returns.
int scriptNewType = 0;
// Start at -1, which is no possible count, so they cannot match before the hook has first run.
int seenEmpty = -1, seenOther = -1;

int ElementHook(Simulation *, int, int, int, int, int, Particle *, int (*)[XRES])
{
    calls += 'E';
    return 0;
}

class ScriptHook : public ElementScripts
{
public:
    int ElementUpdateReplacement(Simulation *sim, int i, int x, int y, int s, int nt) override
    {
        calls += 'S';
        seenEmpty = s;
        seenOther = nt;
        // The type changes while the return value may still be 0, so the caller has to notice the
        // change itself.
        if (scriptNewType)
            sim->ChangePartType(i, x, y, scriptNewType);
        return scriptResult;
    }
    int ElementGraphicsReplacement(const GraphicsContext *, Particle *, int, int, int *, int *, int *, int *, int *,
                                   int *, int *, int *, int *, int) override
    {
        return 0;
    }
};

class SimulationUpdateTest : public FrameTest
{
protected:
    ScriptHook scriptHook;
    // Runs the particle loop alone, without the BeginFrame and EndFrame steps of a whole frame.
    void Pass() { sim->UpdateParticleRange(0, MAX_PARTICLES); }
};
}

TEST_F(SimulationUpdateTest, ScriptHookRunsAfterInsteadOfOrBeforeTheElementUpdate)
{
    struct Case
    {
        // Mode 0 leaves the script out, 1 runs it after the element's update, 2 in its place and 3
        // before it.
        int mode;
        int result;
        int newType;
        const char *expected;
    } cases[] = {
        {0, 0, 0, "E"},  {1, 0, 0, "ES"}, {1, 1, 0, "ES"}, {2, 0, 0, "S"},
        {3, 0, 0, "SE"}, {3, 1, 0, "S"},  // a true result before the update skips it
        {3, 0, PT_GLAS, "S"},             // so does a change of type
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " result " << c.result << " type " << c.newType);
        sim->Clear();
        sim->elements[PT_DMND].Update = &ElementHook;
        sim->scripts = &scriptHook;
        scriptHook.ScriptUpdateModes[PT_DMND] = c.mode;
        calls.clear();
        scriptResult = c.result;
        scriptNewType = c.newType;
        Put(PT_DMND, 100.0f, 100.0f);
        Pass();
        EXPECT_EQ(calls, c.expected);
    }
    // The next test installs the same hook and does not set this, so a leftover PT_GLAS would
    // change its diamond.
    scriptNewType = 0;
}

TEST_F(SimulationUpdateTest, UpdateHooksGetTheNeighbourCounts)
{
    sim->scripts = &scriptHook;
    scriptHook.ScriptUpdateModes[PT_DMND] = 2;
    scriptResult = 1;
    Put(PT_DMND, 100.0f, 100.0f);
    Put(PT_DMND, 101.0f, 101.0f); // same type: not empty, not other
    Put(PT_GLAS, 99.0f, 100.0f);  // another type
    // Only slot 0, the first diamond. The second one has the same hook and would overwrite the
    // counts.
    sim->UpdateParticleRange(0, 0);
    // Eight neighbours less the diamond and the glass leave 6 empty. The other count takes in
    // empty pixels too, so only the diamond drops out of it: 8 - 1 = 7.
    EXPECT_EQ(seenEmpty, 6);
    EXPECT_EQ(seenOther, 7);
    // Without a hook installed nothing of the script side runs.
    sim->scripts = nullptr;
    // The mode for PT_DMND is still 2, so it is the null pointer that silences the script.
    calls.clear();
    Pass();
    EXPECT_EQ(calls, "");
}

TEST_F(SimulationUpdateTest, MoltenAndGaseousFormsRunTheUpdateOfWhatTheyCarry)
{
    // The carried update depends on this flag of the carried element, so the cases below mean
    // nothing without it.
    ASSERT_TRUE(sim->elements[PT_PLUT].StateFormUpdate);
    sim->elements[PT_PLUT].Update = &ElementHook;
    struct Case
    {
        int type, ctype;
        const char *expected;
    } cases[] = {{PT_LAVA, PT_PLUT, "E"}, {PT_GASEOUS, PT_PLUT, "E"}, {PT_LAVA, PT_METL, ""},
                 {PT_DMND, PT_PLUT, ""},  {PT_LAVA, 700, ""}};
    for (const Case &c : cases)
    {
        sim->Clear();
        calls.clear();
        int i = Put(c.type, 100.0f, 100.0f);
        sim->parts[i].ctype = c.ctype;
        sim->parts[i].temp = 2000.0f;
        sim->UpdateParticleRange(i, i);
        EXPECT_EQ(calls, c.expected) << c.type << " carrying " << c.ctype;
    }
}

TEST_F(SimulationUpdateTest, PassRangeAndStepCounter)
{
    int i = Put(PT_SAND, 100.0f, 100.0f);
    sim->framesToRender = 2;
    // An empty range, and then one that starts past the sand. Neither moves it, yet together they
    // take the counter from 2 to 0.
    sim->UpdateParticleRange(5, 4);
    sim->UpdateParticleRange(i + 1, MAX_PARTICLES);
    EXPECT_EQ(sim->parts[i].y, 100.0f);
    EXPECT_EQ(sim->framesToRender, 0);
    // At 0 the counter stays there instead of going negative.
    sim->UpdateParticleRange(i + 1, MAX_PARTICLES);
    EXPECT_EQ(sim->framesToRender, 0);
    // A counter at 0 does not hold the particles back: the sand falls once its slot is in the
    // range.
    Pass();
    EXPECT_GT(sim->parts[i].y, 100.0f);
}

TEST_F(SimulationUpdateTest, ParticlesOnTheBorderAreRemoved)
{
    struct Case
    {
        // Pixels 4 to 607 across and 4 to 379 down are kept. The position is rounded first: 607.6
        // becomes 608 and is out, while truncation would give 607, the last column kept.
        float x, y;
        bool kept;
    } cases[] = {{3.0f, 100.0f, false}, {100.0f, 380.0f, false}, {4.0f, 379.0f, true},
                 {607.0f, 4.0f, true},  {607.6f, 100.0f, false}, {100.0f, 3.4f, false}};
    for (const Case &c : cases)
    {
        int i = Put(PT_DMND, c.x, c.y);
        Pass();
        EXPECT_EQ(sim->parts[i].type != 0, c.kept) << c.x << ", " << c.y;
        sim->KillPart(i);
    }
}

TEST_F(SimulationUpdateTest, WallsRemoveWhatTheyStop)
{
    struct Case
    {
        int wall;
        // Matters for WL_EWALL, which removes the diamond at 0 and lets it stay at 5.
        int elec;
        int type;
        bool kept;
    } cases[] = {
        {WL_WALL, 0, PT_SAND, false},  {WL_WALL, 0, PT_STKM, true},   {WL_ABSRB, 0, PT_DMND, false},
        {WL_CNDTW, 0, PT_FIGH, true},  {WL_LIQD, 0, PT_WATR, true},   {WL_LIQD, 0, PT_SAND, false},
        {WL_POWDR, 0, PT_SAND, true},  {WL_POWDR, 0, PT_WATR, false}, {WL_GAS, 0, PT_WTRV, true},
        {WL_GAS, 0, PT_DMND, false},   {WL_ENRGY, 0, PT_DMND, false}, {WL_EWALL, 0, PT_DMND, false},
        {WL_EWALL, 5, PT_DMND, true},  {WL_DTECT, 0, PT_METL, false}, {WL_DTECT, 0, PT_DMND, true},
        {WL_FAN, 0, PT_DMND, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "wall " << c.wall << " type " << c.type);
        sim->Clear();
        // The cell that holds pixel (101, 101), where the particle goes.
        sim->wallMap[25][25] = (unsigned char)c.wall;
        sim->elecMap[25][25] = (unsigned char)c.elec;
        int i = Put(c.type, 101.0f, 101.0f);
        Pass();
        EXPECT_EQ(sim->parts[i].type != 0, c.kept);
    }
    // A detector cell with little charge is sparked by what passes through it.
    sim->Clear();
    sim->wallMap[25][25] = WL_DTECT;
    Put(PT_DMND, 101.0f, 101.0f);
    Pass();
    EXPECT_EQ(sim->elecMap[25][25], 16);
}

TEST_F(SimulationUpdateTest, StasisFreezesAParticleWhileItsCellIsLowOnCharge)
{
    sim->wallMap[25][25] = WL_STASIS;
    int i = Put(PT_SAND, 101.0f, 101.0f);
    // Speed and heat give an update something to change, so standing still is not just a lack of
    // forces.
    sim->parts[i].vx = 1.0f;
    sim->parts[i].temp = 500.0f;
    const Particle before = sim->parts[i];
    // The limit lies between 7 and 8: at 7 the particle is frozen, at 8 it moves again.
    sim->elecMap[25][25] = 7;
    Pass();
    // Compares the whole particle, so a change to its temperature or velocity fails as well as a
    // move.
    EXPECT_EQ(0, std::memcmp(&before, &sim->parts[i], sizeof(Particle)));
    sim->elecMap[25][25] = 8;
    Pass();
    EXPECT_NE(sim->parts[i].x, before.x);
}

TEST_F(SimulationUpdateTest, ConductorNextToAChargedWallBecomesASpark)
{
    struct Case
    {
        // Only metal at life 0 takes the spark; at life 1 it stays metal beside the same charged
        // wall.
        int life;
        int wall;
        int type;
    } cases[] = {{0, WL_CNDTR, PT_SPRK}, {1, WL_CNDTR, PT_METL}, {0, WL_STASIS, PT_METL}};
    for (const Case &c : cases)
    {
        sim->Clear();
        // Pixel (100, 100) sits in the top left corner of cell (25, 25): it touches cell (24, 24).
        sim->wallMap[24][24] = (unsigned char)c.wall;
        sim->elecMap[24][24] = 12;
        int i = Put(PT_METL, 100.0f, 100.0f);
        sim->parts[i].life = c.life;
        Pass();
        EXPECT_EQ(sim->parts[i].type, c.type) << c.life << " " << c.wall;
        if (c.type == PT_SPRK)
        {
            EXPECT_EQ(sim->parts[i].life, 4);
            // The spark remembers in ctype which conductor it was.
            EXPECT_EQ(sim->parts[i].ctype, PT_METL);
        }
    }
}

TEST_F(SimulationUpdateTest, APileOfMoreThan1500ParticlesOnOnePixelBecomesABlackHole)
{
    int first = -1;
    for (int k = 0; k < 1600; k++)
    {
        int i = Put(PT_DMND, 200.0f, 200.0f);
        if (!k)
            first = i;
    }
    Frame();
    EXPECT_EQ(sim->parts[first].type, PT_NBHL);
    EXPECT_EQ(sim->Internals().blackHoleMap[200][200], 1);
    // The 1502nd particle made it; everything after it fell into the hole.
    EXPECT_EQ(CountType(PT_DMND), 1501);
    // The 1502nd particle finds 1501 counted, more than 1500, and turns the first into the hole.
    // Counting ends there, and the last 98 of the 1600 are swallowed.
    const PixelStack &stack = sim->Internals().pixelStacks[200][200];
    EXPECT_EQ(stack.stamp, sim->frameCount);
    EXPECT_EQ(stack.count, 1501);
    // The hole is in place from the start of this frame, so the 1501 left over go too.
    Frame();
    EXPECT_EQ(CountType(PT_DMND), 0);
    EXPECT_EQ(CountType(PT_NBHL), 1);
}

TEST_F(SimulationUpdateTest, BondsHoldSolidsUntilThePressureGradientBreaksThem)
{
    // A 3 x 3 block of METL: the centre counts nine bonds of 20.
    int centre = -1;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
        {
            // The block covers pixels 200 to 202 both ways, which all lie in one air cell.
            int i = Put(PT_METL, 201.0f + dx, 201.0f + dy);
            if (!dx && !dy)
                centre = i;
        }
    Frame();
    EXPECT_EQ(sim->parts[centre].tmp2, 39);
    // Two bonded blocking particles in one cell stop the air there.
    EXPECT_EQ(sim->air->blockAir[201 / CELL][201 / CELL], 1);

    // Opposite pressures on either side of the block's cell make a steep gradient across it.
    sim->pressure[201 / CELL][201 / CELL - 1] = 60.0f;
    sim->pressure[201 / CELL][201 / CELL + 1] = -60.0f;
    // Only the particle loop, so that it works on the pressures just set.
    sim->UpdateParticleRange(0, MAX_PARTICLES);
    EXPECT_EQ(sim->parts[centre].tmp2, 1000);
}
