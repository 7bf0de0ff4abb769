/*
 * Calls element helper functions directly on a hand-built Simulation, without stepping a frame.
 * The usual path is to create particles, write their fields by hand, call one static function and
 * read the same fields back. Those direct writes bypass the simulation's own bookkeeping, so
 * cached state in Internals(), such as the idle electrode count and the pending pipe flag, is
 * reset by hand where a check depends on it. Several tests build on the state left by their
 * earlier steps, so their statements cannot be reordered freely.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <memory>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "sim/elements/Element_ETRD.h"
#include "sim/elements/Element_FILT.h"
#include "sim/elements/Element_PPIP.h"
#include "sim/elements/Element_SOAP.h"
#include "sim/elements/Element_STKM.h"

namespace
{
// Builds a free-standing filter that is in no simulation: the mode travels in tmp, the wavelengths
// in ctype, and the other fields stay zero.
Particle Filter(int mode, int ctype = 0, float temp = 295.15f)
{
    Particle p{};
    p.type = PT_FILT;
    p.tmp = mode;
    p.ctype = ctype;
    p.temp = temp;
    return p;
}
}

TEST(FilterWavelengths, Modes)
{
    struct Case
    {
        // Modes outside the known range, here 29 and -1, give back ctype unchanged.
        int mode;
        int ctype;
        // With ctype 0 the temperature also sets the shift distance of modes 4 and 5, one per 40 K
        // above 273.15 K and at least 1. 1553.15 K gives 1280 / 40 = 32, while room temperature
        // still shifts by 1.
        float temp;
        // Signed, so rows can feed negative values. Mode 11 divides -7 by 2 and truncates to -3,
        // which masked to 30 bits is 0x3FFFFFFD; rounding down would give -4 and a different
        // result.
        int in;
        // Unsigned, so results using bits 30 and 31 can be written in hex. The arithmetic modes
        // wrap instead of masking: in mode 12, 0x7FFFFFFF + 0x1F is 0x8000001E. Modes 18, 20 and
        // 28 return the bits of a float: 31 + 1 = 32.0f is 0x42000000.
        unsigned expected;
    } cases[] = {
        {0, 0, 295.15f, 0x3FFFFFFF, 0x1F},             // temperature bands at room temperature
        {0, 0, 313.15f, 0, 0x3E},                      // one band redder per 40 K
        {0, 0, 5000.0f, 0, 0x3E000000},                // clamped at the red end
        {0, 0x40000000, 295.15f, 0, 0x1F},             // bit 30 alone is no band
        {0, int(0xC0000001u), 295.15f, 0, 0xC0000001}, // returned whole
        {29, 0x100, 295.15f, 5, 0x100},
        {-1, 0x100, 295.15f, 5, 0x100},
        {1, 0x1F, 295.15f, 0x3E0, 0},
        {1, 0x1F, 295.15f, 0x3F, 0x1F},
        {2, 0x1F, 295.15f, 0x100, 0x11F},
        {3, 0x1F, 295.15f, 0x3F, 0x20},
        {4, 0, 295.15f, 0x3FFFFFFF, 0x3FFFFFFE},
        {5, 0, 295.15f, 0x3FFFFFFF, 0x1FFFFFFF},
        {5, 0, 295.15f, -8, 0x3FFFFFFC},
        {4, 0, 1553.15f, 5, 5},  // a shift of 32 is a shift of 0
        {4, 0, 1593.15f, 5, 10}, // 33 is 1
        {6, 0x1F, 295.15f, 0, 0},
        {7, int(0xC0000001u), 295.15f, 0x3FFFFFFF, 0xFFFFFFFE},
        {8, 0x1F, 295.15f, 0x3FFFFFFF, 0},
        {10, 0x100, 295.15f, 3, 0x300},
        {11, 0x2, 295.15f, -7, 0x3FFFFFFD},
        {12, 0x1F, 295.15f, INT_MAX, 0x8000001E},
        {13, 0x1F, 295.15f, INT_MIN, 0x7FFFFFE1},
        {14, 0x1F, 295.15f, 0x10000000, 0xF0000000},
        {15, -1, 295.15f, INT_MIN, 0x80000000}, // the quotient that does not fit
        {15, 0x1F, 295.15f, -62, 0xFFFFFFFE},
        {16, 0x1F, 295.15f, 2, 961},
        {16, 0x1F, 295.15f, 0x3FFFFFFF, 0x80000000},
        {17, 0x1F, 295.15f, 0, 0x80000000},
        {17, 0x1, 295.15f, 8, 0x80000000}, // log of a set of 1 is 0
        {17, 0x2, 295.15f, 8, 3},
        {18, 0x1F, 295.15f, 1, 0x42000000},
        {20, 0x2, 295.15f, 3, 0x40C00000},
        {27, 0x1F, 295.15f, 17, 4},
        {27, 0x1F, 295.15f, -4, 0x80000000},
        {28, 0x1F, 295.15f, 16, 0x40800000},
    };
    auto sim = std::make_unique<Simulation>();
    for (const Case &c : cases)
    {
        Particle f = Filter(c.mode, c.ctype, c.temp);
        EXPECT_EQ(unsigned(Element_FILT::InteractWavelengths(sim.get(), f, c.in)), c.expected)
            << "mode " << c.mode << " ctype " << c.ctype << " in " << c.in;
    }
}

TEST(FilterWavelengths, RandomVariationStaysNearEachByte)
{
    auto sim = std::make_unique<Simulation>();
    // A fixed seed makes the 200 random results the same on each run.
    sim->Seed(77);
    Particle f = Filter(9);
    for (int k = 0; k < 200; k++)
    {
        // The three low bytes start at 0x80, far from both ends, so a change of up to 2 cannot
        // carry or borrow into the next byte. The top byte must come through untouched.
        unsigned r = unsigned(Element_FILT::InteractWavelengths(sim.get(), f, 0x7F808080));
        EXPECT_EQ(r & 0xFF000000u, 0x7F000000u);
        for (int shift : {0, 8, 16})
        {
            int b = int((r >> shift) & 0xFF);
            EXPECT_GE(b, 0x7E);
            EXPECT_LE(b, 0x82);
        }
    }
    // A temperature that is no number picks the bluest bands instead of failing.
    EXPECT_EQ(Element_FILT::InteractWavelengths(sim.get(), Filter(0, 0, std::nanf("")), 0), 0x1F);
}

namespace
{
// The framework constructs a new fixture for each test, so no particle or cached count passes from
// one test to the next.
class ElectrodeSearch : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();

    // Creating SPRK on an occupied conductor converts that particle in place, so the index of the
    // METL is also the index of the spark.
    int Spark(int x, int y)
    {
        int i = sim->CreatePart(-1, x, y, PT_METL);
        sim->CreatePart(-1, x, y, PT_SPRK);
        return i;
    }
};
}

TEST_F(ElectrodeSearch, OffsetTable)
{
    // Built twice on purpose: a second call must not append a second set of offsets.
    Element_ETRD::BuildOffsetTable();
    Element_ETRD::BuildOffsetTable();
    const auto &table = Element_ETRD::OffsetTable();
    // 313 is the number of offsets with |dx| + |dy| of at most 12: 1 + 2 * 12 * 13.
    ASSERT_EQ(table.size(), 313u);
    // Equal distances are ordered by row and then by column, which is why the pixel above precedes
    // the one to the left.
    int expected[][2] = {{0, 0}, {0, -1}, {-1, 0}, {1, 0}, {0, 1}, {0, -2}};
    for (int k = 0; k < 6; k++)
    {
        EXPECT_EQ(table[k].dx, expected[k][0]) << k;
        EXPECT_EQ(table[k].dy, expected[k][1]) << k;
    }
    for (size_t k = 1; k < table.size(); k++)
        EXPECT_LE(table[k - 1].distance, table[k].distance);
    EXPECT_EQ(table.back().distance, 12);
    // Every construction of an element table leaves it as it was.
    auto again = std::make_unique<Simulation>();
    EXPECT_EQ(&Element_ETRD::OffsetTable(), &table);
    EXPECT_EQ(table.size(), 313u);
}

TEST_F(ElectrodeSearch, NearestRestingElectrode)
{
    // All later steps search from this one spark, and each depends on the electrodes left by the
    // steps before it.
    int s = Spark(100, 100);
    EXPECT_EQ(Element_ETRD::NearestSparkable(sim.get(), s), -1);

    // Both this electrode and the next are 3 pixels away, so the result shows how a tie is broken.
    // This one is created first to get the lower index.
    int left = sim->CreatePart(-1, 97, 100, PT_ETRD);
    int above = sim->CreatePart(-1, 100, 97, PT_ETRD);
    int busy = sim->CreatePart(-1, 99, 100, PT_ETRD);
    ASSERT_GE(busy, 0);
    // The busy electrode is the nearest, at 1 pixel, so a search that ignored life would return
    // it. Writing life directly does not update the cached idle count, hence the invalidation that
    // follows.
    sim->parts[busy].life = 5;
    sim->Internals().etrdCountValid = false;
    // Few slots in use: the scan, where the lower index wins a tie.
    EXPECT_EQ(Element_ETRD::NearestSparkable(sim.get(), s), left);
    EXPECT_TRUE(sim->Internals().etrdCountValid);
    EXPECT_EQ(sim->Internals().etrdIdleCount, 2);
    // Many slots in use: the table walk, where the row above comes first.
    sim->lastActiveIndex = 700;
    EXPECT_EQ(Element_ETRD::NearestSparkable(sim.get(), s), above);

    // Out of reach of the table: the fallback scan still finds it.
    sim->KillPart(left);
    sim->KillPart(above);
    // 13 pixels away, one more than the largest distance in the table.
    int far = sim->CreatePart(-1, 113, 100, PT_ETRD);
    ASSERT_GE(far, 0);
    EXPECT_EQ(Element_ETRD::NearestSparkable(sim.get(), s), far);

    // A sparked electrode is never a target.
    sim->CreatePart(-1, 113, 100, PT_SPRK);
    EXPECT_EQ(sim->parts[far].type, PT_SPRK);
    // Forces a recount, which must find none: one electrode still has life 5 and the other is now
    // a spark.
    sim->Internals().etrdCountValid = false;
    EXPECT_EQ(Element_ETRD::NearestSparkable(sim.get(), s), -1);
    EXPECT_EQ(sim->Internals().etrdIdleCount, 0);
    // Known to be none this frame: no search until a resting electrode appears.
    EXPECT_EQ(Element_ETRD::NearestSparkable(sim.get(), s), -1);
    // The flag is not reset here: creating the electrode must itself end the known-to-be-none
    // state.
    int fresh = sim->CreatePart(-1, 101, 100, PT_ETRD);
    EXPECT_EQ(Element_ETRD::NearestSparkable(sim.get(), s), fresh);
}

TEST(SoapDetach, UnlinksBothNeighbours)
{
    auto sim = std::make_unique<Simulation>();
    int a = sim->CreatePart(-1, 50, 50, PT_SOAP);
    ASSERT_GE(a, 0);
    int b = sim->CreatePart(-1, 51, 50, PT_SOAP);
    ASSERT_GE(b, 0);
    int c = sim->CreatePart(-1, 52, 50, PT_SOAP);
    ASSERT_GE(c, 0);
    // Bit 2 says that tmp holds a link and bit 4 that tmp2 does; bit 1 is set on both ends. OR-ing
    // lets the middle particle collect both links, ending at 7.
    auto link = [&](int from, int to) {
        sim->parts[from].ctype |= 1 | 2;
        sim->parts[from].tmp = to;
        sim->parts[to].ctype |= 1 | 4;
        sim->parts[to].tmp2 = from;
    };
    link(a, b);
    link(b, c);
    // The neighbours lose just the bit for the broken link: a goes from 3 to 1 and c from 5 to 1.
    Element_SOAP::Detach(sim.get(), b);
    EXPECT_EQ(sim->parts[b].ctype, 0);
    EXPECT_EQ(sim->parts[a].ctype, 1);
    EXPECT_EQ(sim->parts[c].ctype, 1);

    // Links that name nothing valid, or a particle that is no longer soap, are left alone.
    int d = sim->CreatePart(-1, 53, 50, PT_DUST);
    ASSERT_GE(d, 0);
    // All three bits are set on the dust so that a wrong write through a stale link would show.
    sim->parts[d].ctype = 7;
    for (int bad : {-5, MAX_PARTICLES, INT_MAX, d})
    {
        sim->parts[a].ctype = 7;
        sim->parts[a].tmp = bad;
        sim->parts[a].tmp2 = bad;
        Element_SOAP::Detach(sim.get(), a);
        EXPECT_EQ(sim->parts[a].ctype, 0);
        EXPECT_EQ(sim->parts[d].ctype, 7);
    }

    // Killing a soap particle unlinks it.
    link(a, c);
    // The link before this raised a from 0 to 3; the kill must take bit 2 away again.
    sim->KillPart(c);
    EXPECT_EQ(sim->parts[a].ctype, 1);
}

TEST(PipeTrigger, MarksTheWholeDiagonallyConnectedRegion)
{
    auto sim = std::make_unique<Simulation>();
    std::vector<int> region, other;
    for (int y = 100; y < 103; y++)
        for (int x = 100; x < 104; x++)
            region.push_back(sim->CreatePart(-1, x, y, PT_PPIP));
    for (int y = 103; y < 105; y++) // touches the block above only at a corner
        for (int x = 104; x < 106; x++)
            region.push_back(sim->CreatePart(-1, x, y, PT_PPIP));
    for (int x = 120; x < 125; x++)
        other.push_back(sim->CreatePart(-1, x, 100, PT_PPIP));

    // Cleared so that the next call alone decides the flag; METL must neither mark a pipe nor
    // raise a request.
    sim->Internals().pipeRequestsPending = false;
    Element_PPIP::FloodTrigger(sim.get(), 100, 100, PT_METL);
    EXPECT_FALSE(sim->Internals().pipeRequestsPending);

    Element_PPIP::FloodTrigger(sim.get(), 101, 101, PT_PSCN);
    EXPECT_TRUE(sim->Internals().pipeRequestsPending);
    for (int i : region)
        EXPECT_EQ(unsigned(sim->parts[i].tmp), 0x80000000u) << i;
    for (int i : other)
        EXPECT_EQ(sim->parts[i].tmp, 0) << i;

    // Already marked: nothing more happens.
    sim->Internals().pipeRequestsPending = false;
    // Starts in the corner-connected block, marked by the flood from the other one. The flag
    // staying false shows that the flood stops at a marked pipe.
    Element_PPIP::FloodTrigger(sim.get(), 104, 104, PT_PSCN);
    EXPECT_FALSE(sim->Internals().pipeRequestsPending);

    Element_PPIP::FloodTrigger(sim.get(), 122, 100, PT_INST);
    EXPECT_TRUE(sim->Internals().pipeRequestsPending);
    // INST sets a different bit from PSCN, and this row was still at 0 because the first flood
    // could not cross the gap.
    for (int i : other)
        EXPECT_EQ(unsigned(sim->parts[i].tmp), 0x20000000u) << i;

    // Outside the field or on no pipe: nothing.
    Element_PPIP::FloodTrigger(sim.get(), -1, 5000, PT_NSCN);
    Element_PPIP::FloodTrigger(sim.get(), 300, 300, PT_NSCN);
    sim->Internals().pipeRequestsPending = false;
}

TEST(StickmanLegs, InitLegsPlacesTheLegsAndKeepsTheFlags)
{
    auto sim = std::make_unique<Simulation>();
    int i = sim->CreatePart(-3, 200, 150, PT_DUST);
    ASSERT_GE(i, 0);
    // Fractions that round in opposite directions: the legs are placed around (200, 150).
    // Truncating 149.6 would put them a pixel too high.
    sim->parts[i].x = 200.4f;
    sim->parts[i].y = 149.6f;
    // The fields get nonzero values so that a reset can be told from a field left alone.
    Stickman s{};
    s.element = PT_WATR;
    s.spawned = 1;
    s.rocketBoots = 1;
    s.spawnIndex = 12;
    s.fan = 1;
    s.command = 3;
    s.lastCommand = 2;
    s.frames = 9;
    for (float &a : s.accelerations)
        a = 1.0f;
    Element_STKM::InitLegs(sim.get(), &s, i);
    // Four pairs of x, y for each leg. The first has its joints at (200 - 1, 150 + 6) and (200 -
    // 3, 150 + 12), each stored twice; the second mirrors it to the right.
    const float expected[16] = {199, 156, 199, 156, 197, 162, 197, 162, 201, 156, 201, 156, 203, 162, 203, 162};
    for (int k = 0; k < 16; k++)
        EXPECT_EQ(s.legs[k], expected[k]) << k;
    for (float a : s.accelerations)
        EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(s.fan, 0);
    EXPECT_EQ(s.command, 0);
    EXPECT_EQ(s.lastCommand, 0);
    EXPECT_EQ(s.frames, 0u);
    EXPECT_EQ(s.element, PT_WATR);
    EXPECT_EQ(s.spawned, 1);
    EXPECT_EQ(s.rocketBoots, 1);
    EXPECT_EQ(s.spawnIndex, 12);
}
