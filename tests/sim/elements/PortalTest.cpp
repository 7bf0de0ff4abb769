// Portals: channels from temperature, what a PRTI takes in, what a PRTO lets out, and the storage between.
#include <cmath>
#include "core/RandomGenerator.h"
#include "sim/SimulationInternals.h"
#include "sim/Snapshot.h"
#include "sim/elements/ElementCalls.h"
#include "sim/elements/Element_PRTI.h"

namespace
{
// Runs one update of the particle that pmap holds at (x, y), with both neighbour arguments 0. The
// cell must be occupied, since the index comes straight from its pmap entry.
int RunAt(Simulation &sim, int x, int y)
{
    const int i = ID(sim.pmap[y][x]);
    return sim.elements[sim.parts[i].type].Update(&sim, i, x, y, 0, 0, sim.parts, sim.pmap);
}

// Counts the filled slots, those with a nonzero type, of one direction. A channel without storage
// counts as 0, so the result does not tell an empty channel from one never made. In these tests
// direction 0 is the top left neighbour, 2 the top right and 7 the left.
int StoredIn(const Simulation &sim, int channel, int direction)
{
    const PortalStorage::Channel *c = sim.Internals().portalParticles.Peek(channel);
    int n = 0;
    if (c)
        for (const Particle &p : (*c)[direction])
            n += p.type != 0;
    return n;
}
}

TEST(PortalChannel, FollowsTheTemperatureInSinglePrecision)
{
    // Channels are 100 K wide, with steps at 273.15 (3) and 373.15 (4). In float, 173.15 falls
    // just short of its step and gives 1 instead of 2. Results are held within 0 to 1000, and NaN
    // gives 0.
    struct Case
    {
        float temp;
        int channel;
    } cases[] = {{273.15f, 3}, {295.15f, 3}, {373.15f, 4}, {173.15f, 1}, {0.0f, 0},
                 {-500.0f, 0}, {99972.0f, 999}, {99975.0f, 1000}, {1e30f, 1000}, {NAN, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(Element_PRTI::Channel(c.temp), c.channel) << c.temp;
}

// The four orbit points at the edges of the radius range, inwards (PRTI's step) and outwards (PRTO's).
TEST(PortalOrbits, MoveWithinTheRangeAndStartAgainAtItsEdges)
{
    // A moved radius must stay within 1 to 254. Inwards, 13 - 12 = 1 still counts but 12 - 12 = 0
    // starts again; outwards, 238 + 16 = 254 counts but 239 + 16 = 255 starts again. Angles wrap
    // at 255, not 256: 254 + 2 gives 1 and 253 + 2 gives 0.
    struct Case
    {
        int step, turn;
        int radius[4], angle[4];
        int movedRadius[4]; // -1: started again
        int movedAngle[4];
    } cases[] = {
        {-12, 2, {12, 13, 1, 255}, {10, 254, 0, 253}, {-1, 1, -1, 243}, {0, 1, 0, 0}},
        {16, 1, {238, 239, 0, 254}, {254, 10, 0, 20}, {254, -1, 16, -1}, {0, 0, 1, 0}},
    };
    for (const Case &c : cases)
    {
        Particle p{};
        // The four radii and four angles are kept as bytes in the portal's life and ctype, so both
        // fields must be written and read together.
        Simulation::PackBytes4x2(p.life, p.ctype, c.radius, c.angle);
        RandomGenerator rng;
        rng.Seed(7);
        Element_PRTI::MoveOrbits(p, rng, c.step, c.turn);
        int radius[4], angle[4];
        Simulation::UnpackBytes4x2(p.life, p.ctype, radius, angle);
        for (int k = 0; k < 4; k++)
        {
            SCOPED_TRACE(testing::Message() << "step " << c.step << ", point " << k);
            if (c.movedRadius[k] >= 0)
            {
                EXPECT_EQ(radius[k], c.movedRadius[k]);
                EXPECT_EQ(angle[k], c.movedAngle[k]);
                continue;
            }
            // A point that starts again going inwards is put in the outer half of the range, one
            // going outwards at the centre. Its new angle is random, so only the limits can be
            // checked.
            if (c.step < 0)
            {
                EXPECT_GE(radius[k], 128);
            }
            else
            {
                EXPECT_EQ(radius[k], 0);
            }
            EXPECT_LE(angle[k], 254);
        }
    }
}

TEST_F(FieldArtTest, WaterThroughAPortalComesOutOfItsOwnChannel)
{
    Simulation &sim = field.Sim();
    field.Put(100, 100, Glyph(PT_PRTI).Temp(295.15f));
    field.Put(200, 100, Glyph(PT_PRTO).Temp(273.15f)); // channel 3 as well
    field.Put(300, 100, Glyph(PT_PRTO).Temp(500.0f));  // channel 5
    for (int f = 0; f < 40; f++)
    {
        // The cell beside the PRTI is refilled as soon as it is free, which feeds in at most 40
        // particles over the run.
        if (!sim.pmap[100][99])
            sim.CreatePart(-1, 99, 100, PT_WATR);
        field.Step(1);
    }
    const int out = field.CountIn(PT_WATR, 150, 50, 250, 384);
    EXPECT_GT(out, 10);
    EXPECT_EQ(field.CountIn(PT_WATR, 250, 50, 350, 384), 0);
    EXPECT_EQ(sim.Internals().portalParticles.Peek(5), nullptr);
    // Water is only beside the PRTI, in the storage or below the PRTO of its channel.
    int stored = 0;
    for (int d = 0; d < PORTAL_DIRECTIONS; d++)
        stored += StoredIn(sim, 3, d);
    // The left side counts the whole field, so water that turned up anywhere but near the two
    // channel 3 portals would break the equality.
    EXPECT_EQ(field.Count(PT_WATR), out + field.CountIn(PT_WATR, 50, 50, 149, 384));
    EXPECT_GT(out + stored, 30);
}

TEST_F(FieldArtTest, ParticleEnteringFromTheLeftLeavesOnTheRight)
{
    Simulation &sim = field.Sim();
    field.Put(100, 100, PT_PRTI);
    const int w = field.Put(99, 100, Glyph(PT_WATR).Temp(333.0f));
    sim.parts[w].vx = 0.0f;
    RunAt(sim, 100, 100);
    EXPECT_EQ(field.TypeAt(99, 100), 0);
    EXPECT_EQ(StoredIn(sim, 3, 7), 1);

    field.Put(200, 100, PT_PRTO);
    RunAt(sim, 200, 100);
    EXPECT_EQ(StoredIn(sim, 3, 7), 0);
    int found = 0;
    // Entering on the left means leaving on the right, give or take one cell up or down. The
    // unusual 333 K shows that it is the same water and not a fresh particle.
    for (Point p : {Point{201, 99}, Point{201, 100}, Point{201, 101}})
        if (field.TypeAt(p) == PT_WATR)
        {
            found++;
            EXPECT_EQ(field.TempAt(p), 333.0f);
        }
    EXPECT_EQ(found, 1);
    ExpectFieldConsistent(sim);
}

TEST_F(FieldArtTest, SparkTravelsThroughAPortalAndSparksAllAround)
{
    Simulation &sim = field.Sim();
    field.Put(100, 100, PT_PRTI);
    field.Put(99, 100, Glyph(PT_SPRK).Ctype(PT_METL));
    RunAt(sim, 100, 100);
    // The portal takes the spark but not its conductor, which turns back into METL and stays in
    // place.
    EXPECT_EQ(field.TypeAt(99, 100), PT_METL);
    EXPECT_EQ(StoredIn(sim, 3, 7), 1);

    // A PRTO with one open side and metal on the others.
    field.Draw(199, 99, {"MMM", "MO ", "MMM"}, {{'M', PT_METL}, {'O', PT_PRTO}});
    // The spark may not leave on the first update, so the PRTO runs until the slot is empty, 100
    // times at most.
    for (int k = 0; k < 100 && StoredIn(sim, 3, 7); k++)
        RunAt(sim, 200, 100);
    EXPECT_EQ(StoredIn(sim, 3, 7), 0);
    // No particle comes out for a spark: the open cell stays empty, while the one stored spark
    // lights all seven metal cells.
    EXPECT_EQ(field.TypeAt(201, 100), 0);
    for (Point p : {Point{199, 99}, Point{200, 99}, Point{201, 99}, Point{199, 100}, Point{199, 101}, Point{200, 101},
                    Point{201, 101}})
        EXPECT_EQ(field.TypeAt(p), PT_SPRK) << p.x << "," << p.y;
    ExpectFieldConsistent(sim);
}

TEST_F(FieldArtTest, PortalTakesWhatMovesButNotFixedSolidsOrStickmen)
{
    Simulation &sim = field.Sim();
    field.Draw(99, 99, {"G#S", "#I#", "###"}, {{'G', PT_GLAS}, {'#', PT_DMND}, {'S', PT_STKM}, {'I', PT_PRTI}});
    // The photon shares its cell with the glass. The portal must take it into direction 0 and
    // still leave the glass, which does not move.
    const int phot = field.Put(99, 99, PT_PHOT); // over the glass
    sim.parts[phot].vx = sim.parts[phot].vy = 0.0f;
    RunAt(sim, 100, 100);
    EXPECT_EQ(field.TypeAt(99, 99), PT_GLAS);
    EXPECT_EQ(sim.parts[phot].type, 0);
    EXPECT_EQ(StoredIn(sim, 3, 0), 1);
    EXPECT_EQ(field.Count(PT_STKM), 1);
    EXPECT_EQ(StoredIn(sim, 3, 2), 0);

    // Enclosed by fixed solids and with nothing to take: no orbit points.
    FieldArt shut;
    shut.Draw(99, 99, {"###", "#I#", "###"}, {{'#', PT_DMND}, {'I', PT_PRTI}});
    // The leftover life stands for old orbit bytes; the update itself has to clear them.
    shut.Sim().parts[shut.IndexAt(100, 100)].life = 1234;
    RunAt(shut.Sim(), 100, 100);
    EXPECT_EQ(shut.LifeAt(100, 100), 0);
    EXPECT_EQ(shut.CtypeAt(100, 100), 0);
}

TEST_F(FieldArtTest, StorageUnitEmptiesIntoAPortalOnlyForAMovingElement)
{
    struct Case
    {
        // A STOR holds the element in tmp, its life in tmp2 and its tmp in pavg[0]. Diamond does
        // not move, and 0 means nothing is stored; -5 and 600 must be refused without changing the
        // unit.
        int storedType;
        bool taken;
    } cases[] = {{PT_WATR, true}, {PT_DMND, false}, {-5, false}, {600, false}, {0, false}};
    for (const Case &c : cases)
    {
        FieldArt f;
        Simulation &sim = f.Sim();
        f.Put(100, 100, PT_PRTI);
        const int stor = f.Put(99, 100, Glyph(PT_STOR).Tmp(c.storedType).Tmp2(7).Temp(350.0f));
        sim.parts[stor].pavg[0] = 3.0f;
        RunAt(sim, 100, 100);
        EXPECT_EQ(StoredIn(sim, 3, 7), c.taken ? 1 : 0) << c.storedType;
        EXPECT_EQ(sim.parts[stor].type, PT_STOR);
        EXPECT_EQ(sim.parts[stor].tmp, c.taken ? 0 : c.storedType);
        if (c.taken)
        {
            const Particle &s = (*sim.Internals().portalParticles.Peek(3))[7][0];
            EXPECT_EQ(s.type, PT_WATR);
            EXPECT_EQ(s.life, 7);
            EXPECT_EQ(s.tmp, 3);
            EXPECT_EQ(s.temp, 350.0f);
        }
    }
}

TEST_F(FieldArtTest, FighterLeavingAPortalKeepsARecordOfItsOwn)
{
    struct Case
    {
        // A fighter's tmp is the index of its record. 3 names a record that was kept, while a
        // value of MAX_FIGHTERS or more cannot be used as an index and needs a new record.
        int storedTmp;
    } cases[] = {{3}, {250}};
    for (const Case &c : cases)
    {
        FieldArt f;
        Simulation &sim = f.Sim();
        f.Put(100, 100, PT_PRTO);
        Particle stored{};
        stored.type = PT_FIGH;
        stored.tmp = c.storedTmp;
        stored.life = 100;
        stored.temp = 300.0f;
        // What a fighter that walked in leaves behind: its record kept and still counted.
        if (c.storedTmp < MAX_FIGHTERS)
            sim.fighters[c.storedTmp].spawned = 1;
        // The fighter in storage is already counted, so leaving the portal must not raise the
        // count to 2.
        sim.Internals().fighterCount = 1;
        sim.Internals().portalParticles[3][3][0] = stored;
        RunAt(sim, 100, 100);
        int fighter = -1;
        for (int k = 0; k <= sim.lastActiveIndex; k++)
            if (sim.parts[k].type == PT_FIGH)
                fighter = k;
        ASSERT_GE(fighter, 0) << c.storedTmp;
        const int record = sim.parts[fighter].tmp;
        ASSERT_GE(record, 0);
        ASSERT_LT(record, MAX_FIGHTERS);
        EXPECT_TRUE(sim.fighters[record].spawned);
        EXPECT_EQ(sim.Internals().fighterCount, 1);
        int spawned = 0;
        // Exactly one record may be in use afterwards; a second would mean that the kept one was
        // left behind.
        for (const Stickman &s : sim.fighters)
            spawned += s.spawned;
        EXPECT_EQ(spawned, 1) << c.storedTmp;
        if (c.storedTmp < MAX_FIGHTERS)
        {
            EXPECT_EQ(record, c.storedTmp);
        }
    }
}

TEST_F(FieldArtTest, PortalStorageIsMadeOnlyForChannelsInUse)
{
    Simulation &sim = field.Sim();
    // 600 K is a channel nobody has fed. Looking for something to let out must not create its
    // storage.
    field.Put(200, 100, Glyph(PT_PRTO).Temp(600.0f));
    for (int k = 0; k < 5; k++)
        RunAt(sim, 200, 100);
    EXPECT_EQ(sim.Internals().portalParticles.AllocatedChannels(), 0);

    field.Put(100, 100, PT_PRTI);
    field.Put(99, 100, PT_WATR);
    RunAt(sim, 100, 100);
    EXPECT_EQ(sim.Internals().portalParticles.AllocatedChannels(), 1);
    std::unique_ptr<Snapshot> snap(sim.TakeSnapshot());
    EXPECT_EQ(snap->portalParticles.AllocatedChannels(), 1);
    // Without emptying the live storage first, the last check would pass even if the restore did
    // nothing. The snapshot keeps its own copy, which Clear does not touch.
    sim.Internals().portalParticles.Clear();
    sim.RestoreSnapshot(*snap);
    EXPECT_EQ(StoredIn(sim, 3, 7), 1);
}
