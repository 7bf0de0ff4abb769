/*
 * Runs PT_LIFE particles through whole generations on small patterns and compares the outcome with
 * hand-worked cells. A test puts cells down through CreatePart, calls SimulateLife, and reads the
 * field back from pmap as a set of coordinates; only the last test goes through the frame calls
 * instead. Where a table is looped over, one simulation serves all its cases, so the loop calls
 * Clear before each pattern. Several tests also require the neighbour counters to be back at zero
 * after a generation.
 */
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

namespace
{
// These numbers are handed to CreatePart as the life type and come back as the cell's ctype.
constexpr int GOL = 0, HLIF = 1, TWO_BY_TWO = 3, SEED = 12, GNAR = 16, MYST = 18, BRAN = 23;

// Pairs are (x, y), while the maps are indexed [y][x]. Comparing sets makes the order in which
// cells were placed or found irrelevant.
typedef std::set<std::pair<int, int>> Cells;

class SimulationLifeTest : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();

    void SetUp() override { sim->Seed(99); }

    // Returns the particle index so that a test can alter the cell's fields directly after
    // creation.
    int Cell(int lifeType, int x, int y)
    {
        int i = sim->CreatePart(-1, x, y, PT_LIFE, lifeType);
        EXPECT_GE(i, 0);
        return i;
    }
    void Place(int lifeType, const Cells &cells)
    {
        for (auto [x, y] : cells)
            Cell(lifeType, x, y);
    }
    // Reads the map rather than the particle array, so a generation that changes particles without
    // updating pmap shows up as a wrong set.
    Cells Live()
    {
        Cells cells;
        for (int y = 0; y < YRES; y++)
            for (int x = 0; x < XRES; x++)
                if (TYP(sim->pmap[y][x]) == PT_LIFE)
                    cells.insert({x, y});
        return cells;
    }
    // The result -1 covers an empty pixel and a pixel held by another element alike.
    int LifeTypeAt(int x, int y)
    {
        int e = sim->pmap[y][x];
        return TYP(e) == PT_LIFE ? sim->parts[ID(e)].ctype : -1;
    }
    bool CountsAllClear()
    {
        for (int y = 0; y < YRES; y++)
            for (int x = 0; x < XRES; x++)
                for (int k = 0; k < 9; k++)
                    if (sim->Internals().lifeNeighbourCounts[y][x][k])
                        return false;
        return true;
    }
    // A position on the torus of the life field (columns 4..607, rows 4..379).
    static std::pair<int, int> Wrapped(int x, int y)
    {
        // The field is 604 columns by 376 rows. A remainder in C++ keeps the sign of its dividend,
        // so the modulus is added and the remainder taken again: x = 3 gives -1, then 603, and
        // lands on column 607, while x = 608 gives 0 and lands on column 4.
        return {4 + ((x - 4) % 604 + 604) % 604, 4 + ((y - 4) % 376 + 376) % 376};
    }
};
}

TEST_F(SimulationLifeTest, RuleSetsOnTinyPatterns)
{
    // The expected cells follow from counting neighbours. For the SEED pair, (100, 99) touches
    // both cells and is born, (99, 100) touches only one and stays empty, and each of the two has
    // one neighbour and dies.
    struct Case
    {
        const char *what;
        int lifeType;
        Cells before, after;
    } cases[] = {
        {"GOL: a lone cell dies", GOL, {{100, 100}}, {}},
        {"GOL: a blinker turns", GOL, {{99, 100}, {100, 100}, {101, 100}}, {{100, 99}, {100, 100}, {100, 101}}},
        {"GOL: a block stays", GOL, {{100, 100}, {101, 100}, {100, 101}, {101, 101}},
         {{100, 100}, {101, 100}, {100, 101}, {101, 101}}},
        {"SEED: a pair seeds four and dies", SEED, {{100, 100}, {101, 100}},
         {{100, 99}, {101, 99}, {100, 101}, {101, 101}}},
        {"GNAR: a lone cell becomes its ring", GNAR, {{100, 100}},
         {{99, 99}, {100, 99}, {101, 99}, {99, 100}, {101, 100}, {99, 101}, {100, 101}, {101, 101}}},
        {"MYST: a lone cell survives with no neighbours", MYST, {{100, 100}}, {{100, 100}}},
        {"2x2: a domino survives through one neighbour", TWO_BY_TWO, {{100, 100}, {101, 100}},
         {{100, 100}, {101, 100}}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share the same pixels, so survivors of the previous one would otherwise join
        // the next pattern.
        sim->Clear();
        Place(c.lifeType, c.before);
        sim->SimulateLife();
        EXPECT_EQ(Live(), c.after);
        // The set comparison ignores the rule a cell belongs to; newborn cells must also carry the
        // life type of their parents.
        for (auto [x, y] : c.after)
            EXPECT_EQ(LifeTypeAt(x, y), c.lifeType);
        EXPECT_TRUE(CountsAllClear());
    }
}

TEST_F(SimulationLifeTest, BlinkerHasPeriodTwo)
{
    Cells horizontal{{299, 200}, {300, 200}, {301, 200}};
    Place(GOL, horizontal);
    sim->SimulateLife();
    Cells vertical = Live();
    // The turned shape is not spelled out here; it only has to differ, and the third generation
    // must then reproduce it exactly.
    EXPECT_NE(vertical, horizontal);
    sim->SimulateLife();
    EXPECT_EQ(Live(), horizontal);
    sim->SimulateLife();
    EXPECT_EQ(Live(), vertical);
}

TEST_F(SimulationLifeTest, GliderCrossesBothWrapsOfTheField)
{
    // A glider travelling right and down, one pixel each way every four generations, placed so that it
    // crosses column 607 and row 379 within 40 generations.
    const std::vector<std::pair<int, int>> shape{{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    const int x0 = 600, y0 = 372;
    for (auto [dx, dy] : shape)
        Cell(GOL, x0 + dx, y0 + dy);
    // Starts from a non-zero value so that the zero checked after the loop has to come from
    // SimulateLife.
    sim->Internals().lifeTimer = 7;
    for (int g = 0; g < 40; g++)
        sim->SimulateLife();
    EXPECT_EQ(sim->Internals().lifeTimer, 0);
    Cells expected;
    // Forty generations at four per pixel move the shape by 10 in each direction and end in its
    // starting phase. Its origin (600, 372) becomes (610, 382), which wraps to (6, 6), so the
    // whole glider has crossed both seams.
    for (auto [dx, dy] : shape)
        expected.insert(Wrapped(x0 + dx + 10, y0 + dy + 10));
    EXPECT_EQ(Live(), expected);
    EXPECT_TRUE(CountsAllClear());
}

TEST_F(SimulationLifeTest, BirthGoesToTheRuleOfMostNeighbours)
{
    // The empty pixel (100, 100) with rule A on the row above it and rule B on the row below.
    struct Case
    {
        const char *what;
        int above, aboveCount, below, belowCount;
        int born; // life type of the new cell, -1 none
    } cases[] = {
        {"three GOL, three HLIF: only HLIF has B6", GOL, 3, HLIF, 3, HLIF},
        {"two GOL, one HLIF: GOL has the majority", GOL, 2, HLIF, 1, GOL},
        {"one GOL, two HLIF: HLIF has the majority", GOL, 1, HLIF, 2, HLIF},
        {"a tie goes to the smaller rule, not the first to arrive", TWO_BY_TWO, 3, HLIF, 3, HLIF},
        {"two GOL alone: no B2", GOL, 2, GOL, 0, -1},
    };
    // The neighbours of both rules are added up to decide on a birth, and the majority decides the
    // type: two GOL and one HLIF make three and give a GOL cell, though two GOL alone give
    // nothing. In the tie HLIF wins because its number 1 is below 3 for TWO_BY_TWO, even though
    // the latter stands in the upper row.
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        sim->Clear();
        for (int k = 0; k < c.aboveCount; k++)
            Cell(c.above, 99 + k, 99);
        for (int k = 0; k < c.belowCount; k++)
            Cell(c.below, 99 + k, 101);
        sim->SimulateLife();
        EXPECT_EQ(LifeTypeAt(100, 100), c.born);
    }
}

TEST_F(SimulationLifeTest, ThreeStateCellLivesOneMoreGenerationAsADyingCell)
{
    // BRAN (B246/S6/3): a lone cell has no survival; it starts dying instead of vanishing.
    int i = Cell(BRAN, 200, 200);
    // A fresh cell of this three-state rule starts at tmp 2. Each generation without survival
    // takes one off, so it goes 2, 1 and is then removed.
    EXPECT_EQ(sim->parts[i].tmp, 2);
    sim->SimulateLife();
    EXPECT_EQ(LifeTypeAt(200, 200), BRAN);
    EXPECT_EQ(sim->parts[i].tmp, 1);
    sim->SimulateLife();
    EXPECT_EQ(LifeTypeAt(200, 200), -1);
    EXPECT_EQ(sim->parts[i].type, 0);

    // A dying cell does not count: two dying BRAN cells beside an empty pixel cause no birth (B2).
    sim->Clear();
    // Both cells touch (301, 200), so at full tmp they would supply the two neighbours a B2 birth
    // needs.
    int a = Cell(BRAN, 300, 200), b = Cell(BRAN, 302, 200);
    sim->parts[a].tmp = 1;
    sim->parts[b].tmp = 1;
    sim->SimulateLife();
    EXPECT_EQ(LifeTypeAt(301, 200), -1);
    // The two dying cells were on their last step, so this same generation removes them as well.
    EXPECT_TRUE(Live().empty());
}

TEST_F(SimulationLifeTest, InvalidLifeTypesAreRemoved)
{
    for (int ctype : {24, -1, 1000})
    {
        sim->Clear();
        int i = Cell(GOL, 200, 200);
        // Written after creation, so that it is SimulateLife that meets the bad number; 24 is one
        // past BRAN.
        sim->parts[i].ctype = ctype;
        sim->SimulateLife();
        EXPECT_EQ(sim->parts[i].type, 0) << ctype;
        // The map entry must go along with the particle, or the pixel would keep naming a free
        // slot.
        EXPECT_EQ(sim->pmap[200][200], 0);
    }
}

TEST_F(SimulationLifeTest, OtherElementsNeitherCountNorReceiveBirths)
{
    // (100, 100) would be born from the three cells above it; dust there stays and nothing is counted.
    int dust = sim->CreatePart(-1, 100, 100, PT_DUST);
    for (int k = 0; k < 3; k++)
        Cell(GOL, 99 + k, 99);
    sim->SimulateLife();
    // The index is compared as well as the type, which rules out that the dust was replaced by
    // another particle.
    EXPECT_EQ(ID(sim->pmap[100][100]), dust);
    EXPECT_EQ(TYP(sim->pmap[100][100]), PT_DUST);
    EXPECT_TRUE(CountsAllClear());
}

TEST_F(SimulationLifeTest, FrameStepRunsAGenerationEveryLifeSpeedFrames)
{
    Cells horizontal{{299, 200}, {300, 200}, {301, 200}};
    Cells vertical{{300, 199}, {300, 200}, {300, 201}};
    Place(GOL, horizontal);
    sim->lifeSpeed = 3;
    std::vector<Cells> seen;
    for (int frame = 0; frame < 6; frame++)
    {
        sim->BeginFrame();
        sim->UpdateParticleRange(0, MAX_PARTICLES);
        sim->EndFrame();
        seen.push_back(Live());
    }
    // With lifeSpeed 3 the generations fall in the third and sixth frames, so the pattern read
    // after each frame changes at positions 2 and 5 of this list.
    std::vector<Cells> expected{horizontal, horizontal, vertical, vertical, vertical, horizontal};
    EXPECT_EQ(seen, expected);
}
