#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

namespace
{
class SimulationLevelTest : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();

    void SetUp() override { sim->Seed(77); }

    int Put(int type, int x, int y)
    {
        int i = sim->CreatePart(-3, x, y, type);
        EXPECT_GE(i, 0);
        return i;
    }
    void Column(int type, int x, int y1, int y2)
    {
        for (int y = y1; y <= y2; y++)
            Put(type, x, y);
    }
    int PmapId(int x, int y) { return sim->pmap[y][x] ? ID(sim->pmap[y][x]) : -1; }
    bool Visited(int x, int y) { return sim->parts[PmapId(x, y)].flags & 4; }

    // A U-shaped tube one pixel wide: columns at x = 100 and x = 104 joined along row 200, walled in
    // with diamond. The left column holds water from row `left` down, the right one from `right` down.
    void BuildTube(int left, int right)
    {
        for (int y = 180; y <= 201; y++)
        {
            Put(PT_DMND, 99, y);
            Put(PT_DMND, 105, y);
        }
        for (int x = 100; x <= 104; x++)
            Put(PT_DMND, x, 201);
        for (int x = 101; x <= 103; x++)
            Column(PT_DMND, x, 180, 199);
        Column(PT_WATR, 100, left, 199);
        Column(PT_WATR, 104, right, 199);
        for (int x = 100; x <= 104; x++)
            Put(PT_WATR, x, 200);
    }

    void Wire(int x1, int y1, int x2, int y2, int wall = WL_CNDTW)
    {
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                sim->wallMap[y][x] = (unsigned char)wall;
    }
    std::set<std::pair<int, int>> Charged()
    {
        std::set<std::pair<int, int>> cells;
        for (int y = 0; y < CELL_ROWS; y++)
            for (int x = 0; x < CELL_COLUMNS; x++)
                if (sim->elecMap[y][x] == 16)
                    cells.insert({x, y});
        return cells;
    }
    static std::set<std::pair<int, int>> Rect(int x1, int y1, int x2, int y2)
    {
        std::set<std::pair<int, int>> cells;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                cells.insert({x, y});
        return cells;
    }
};
}

TEST_F(SimulationLevelTest, HigherSurfaceMovesToTheFirstFreePixelBelowItsRow)
{
    BuildTube(190, 196);
    int top = PmapId(100, 190);
    EXPECT_EQ(sim->LevelLiquid(100, 190, top, 190, sim->parts[top].flags & 4), 0);
    EXPECT_EQ(sim->pmap[190][100], 0);
    EXPECT_EQ(PmapId(104, 195), top);
    EXPECT_FLOAT_EQ(sim->parts[top].x, 104.0f);
    EXPECT_FLOAT_EQ(sim->parts[top].y, 195.0f);

    // One particle at a time: the next surface particle on the left finds the next pixel up on the right.
    int next = PmapId(100, 191);
    EXPECT_EQ(sim->LevelLiquid(100, 191, next, 191, sim->parts[next].flags & 4), 0);
    EXPECT_EQ(PmapId(104, 194), next);
}

TEST_F(SimulationLevelTest, NothingMovesIntoARowAtOrAboveTheParticlesOwn)
{
    // The right surface is one row below the left one: the free pixel above it is in the left's own row.
    BuildTube(190, 191);
    int top = PmapId(100, 190);
    EXPECT_EQ(sim->LevelLiquid(100, 190, top, 190, sim->parts[top].flags & 4), 1);
    EXPECT_EQ(PmapId(100, 190), top);
    EXPECT_EQ(sim->pmap[189][104], 0);
    EXPECT_EQ(sim->pmap[190][104], 0);
}

TEST_F(SimulationLevelTest, ConsecutivePassesAlternateTheVisitBit)
{
    BuildTube(190, 190);
    int top = PmapId(100, 190);
    EXPECT_EQ(sim->LevelLiquid(100, 190, top, 190, 0), 1);
    for (int y = 190; y <= 200; y++)
    {
        EXPECT_TRUE(Visited(100, y)) << y;
        EXPECT_TRUE(Visited(104, y)) << y;
    }
    EXPECT_TRUE(Visited(102, 200));
    EXPECT_EQ(sim->LevelLiquid(100, 190, top, 190, 4), 1);
    for (int y = 190; y <= 200; y++)
    {
        EXPECT_FALSE(Visited(100, y)) << y;
        EXPECT_FALSE(Visited(104, y)) << y;
    }
}

TEST_F(SimulationLevelTest, RunsStayWithinColumns3To608)
{
    for (int x = 0; x < XRES; x++)
        Put(PT_WATR, x, 100);
    int start = PmapId(300, 100);
    EXPECT_EQ(sim->LevelLiquid(300, 100, start, 100, 0), 1);
    for (int x = 0; x < XRES; x++)
        EXPECT_EQ(Visited(x, 100), x >= 3 && x <= 608) << x;
}

TEST_F(SimulationLevelTest, SearchStopsAtRows4And379)
{
    // Columns of water reaching the top and bottom rows of the field: the pass marks rows 4..379 only.
    Column(PT_WATR, 200, 0, YRES - 1);
    int start = PmapId(200, 100);
    EXPECT_EQ(sim->LevelLiquid(200, 100, start, 100, 0), 1);
    for (int y = 0; y < YRES; y++)
        EXPECT_EQ(Visited(200, y), y >= 4 && y <= 379) << y;
}

TEST_F(SimulationLevelTest, SerpentineBodyIsSearchedToItsFarEnd)
{
    // A serpentine channel: every row is its own run and each run leads to the next one.
    for (int y = 10; y <= 370; y++)
    {
        for (int x = 10; x <= 600; x++)
        {
            bool wall = (y % 2 == 1) && (((y / 2) % 2 == 0) ? x != 600 : x != 10);
            Put(wall ? PT_DMND : PT_WATR, x, y);
        }
    }
    int start = PmapId(10, 370);
    EXPECT_EQ(sim->LevelLiquid(10, 370, start, 370, 0), 1);
    EXPECT_TRUE(Visited(300, 10));
}

TEST_F(SimulationLevelTest, VerticalWireCrossesAHorizontalOneWithoutCharge)
{
    // A plus, one cell wide: vertical at column 50 (rows 10..20), horizontal at row 15 (columns 45..55).
    Wire(50, 10, 50, 20);
    Wire(45, 15, 55, 15);
    sim->SparkWallCells(50, 20);
    auto expected = Rect(50, 10, 50, 14);
    auto lower = Rect(50, 16, 50, 20);
    expected.insert(lower.begin(), lower.end());
    EXPECT_EQ(Charged(), expected);

    std::memset(sim->elecMap, 0, sizeof(sim->elecMap));
    sim->SparkWallCells(45, 15);
    EXPECT_EQ(Charged(), Rect(45, 15, 55, 15));
}

TEST_F(SimulationLevelTest, SparkSpreadsThroughConductiveWallsOnly)
{
    struct Case
    {
        int wall;
        bool conducts;
    } cases[] = {
        {WL_CNDTW, true}, {WL_EWALL, true}, {WL_DTECT, true}, {WL_LIQD, true}, {WL_CNDTR, true},
        {WL_EHOLE, true}, {WL_STASIS, true}, {WL_WALL, false}, {WL_FAN, false}, {WL_GRVTY, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.wall);
        std::memset(sim->wallMap, 0, sizeof(sim->wallMap));
        std::memset(sim->elecMap, 0, sizeof(sim->elecMap));
        // An L of CNDTW with one cell of the tested wall in its corner.
        Wire(20, 20, 30, 20);
        Wire(30, 21, 30, 30);
        sim->wallMap[20][30] = (unsigned char)c.wall;
        sim->SparkWallCells(20, 20);
        EXPECT_EQ(sim->elecMap[30][30] == 16, c.conducts);
        EXPECT_EQ(sim->elecMap[20][29], 16);
    }
}

TEST_F(SimulationLevelTest, ChargedCellsAreNeitherChargedAgainNorPassed)
{
    Wire(10, 40, 30, 40);
    sim->elecMap[40][20] = 8;
    sim->SparkWallCells(10, 40);
    EXPECT_EQ(Charged(), Rect(10, 40, 19, 40));
    EXPECT_EQ(sim->elecMap[40][20], 8);

    // A cell at 7 is still sparkable.
    std::memset(sim->elecMap, 0, sizeof(sim->elecMap));
    sim->elecMap[40][20] = 7;
    sim->SparkWallCells(10, 40);
    EXPECT_EQ(Charged(), Rect(10, 40, 30, 40));
}

TEST_F(SimulationLevelTest, SpansInTheOuterRowsSpreadOnlyIntoRowsThatExist)
{
    // Full-width wires along the top and bottom rows with a stub going inward from each.
    Wire(0, 0, CELL_COLUMNS - 1, 0);
    Wire(70, 1, 70, 3);
    Wire(0, CELL_ROWS - 1, CELL_COLUMNS - 1, CELL_ROWS - 1);
    Wire(80, CELL_ROWS - 4, 80, CELL_ROWS - 2);
    sim->SparkWallCells(5, 0);
    sim->SparkWallCells(5, CELL_ROWS - 1);
    auto expected = Rect(0, 0, CELL_COLUMNS - 1, 0);
    for (auto part : {Rect(70, 1, 70, 3), Rect(0, CELL_ROWS - 1, CELL_COLUMNS - 1, CELL_ROWS - 1),
                      Rect(80, CELL_ROWS - 4, 80, CELL_ROWS - 2)})
        expected.insert(part.begin(), part.end());
    EXPECT_EQ(Charged(), expected);
}

TEST_F(SimulationLevelTest, FilledGridIsChargedWhole)
{
    // Every cell conductive: the deepest case for the fill.
    Wire(0, 0, CELL_COLUMNS - 1, CELL_ROWS - 1);
    sim->SparkWallCells(76, 48);
    EXPECT_EQ(Charged().size(), size_t(CELL_COLUMNS * CELL_ROWS));
}
