/*
 * Checks the simulation's editing calls (wall stamps, lines and floods, decoration colours,
 * decoration fills and tools) by setting up a small scene, making one call and reading back the
 * maps, particles or recorded tool calls. A fresh, seeded simulation is built for each test, and
 * after the test body its bookkeeping is checked as a whole. Two derived fixtures add what their
 * tests need: a painted picture for the colour floods, and a recording tool registered in the
 * simulation. Walls are addressed in the calls by pixel but read back by cell, and the maps are
 * indexed row first.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include "core/RandomGenerator.h"
#include "sim/SimTool.h"
#include "sim/Simulation.h"
#include "FieldConsistency.h"
#include "sim/SimulationEdit.h"
#include "sim/SimulationInternals.h"
#include "support/sim/TestBrush.h"

namespace
{
using Pixel = std::pair<int, int>;

// Each argument must already lie in 0..255: nothing is masked, so a larger or negative value would
// spill into the neighbouring channels. The cast comes before the shift because 255 << 24 does not
// fit a signed int. Argb(78, 12, 34, 56) gives 0x4E0C2238.
unsigned Argb(int a, int r, int g, int b)
{
    return unsigned(a) << 24 | unsigned(r) << 16 | unsigned(g) << 8 | unsigned(b);
}

class EditWalls : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim;

    void SetUp() override
    {
        sim = std::make_unique<Simulation>();
        // The fixed seed makes edits that draw random numbers repeat from run to run.
        sim->Seed(11);
    }

    // Every test's frames and edits leave the bookkeeping whole; a test that breaks it on purpose clears
    // checkConsistency.
    void TearDown() override
    {
        if (checkConsistency && sim)
            ExpectFieldConsistent(*sim);
    }
    bool checkConsistency = true;

    // Returns the index of the new particle in parts. A failed creation is recorded with EXPECT,
    // since ASSERT cannot be used in a function that returns a value, so the test goes on with the
    // negative index.
    int Place(int type, int x, int y)
    {
        int i = sim->CreatePart(-3, x, y, type);
        EXPECT_GE(i, 0);
        return i;
    }

    int Live() const
    {
        int n = 0;
        for (int i = 0; i <= sim->lastActiveIndex; i++)
            n += sim->parts[i].type != 0;
        return n;
    }

    int WallCells(int wall) const
    {
        int n = 0;
        for (int cy = 0; cy < CELL_ROWS; cy++)
            for (int cx = 0; cx < CELL_COLUMNS; cx++)
                n += sim->wallMap[cy][cx] == wall;
        return n;
    }

    // Looks at the eight neighbours of each streamline cell and clips them at the grid's border.
    // It is also true for a grid without streamlines, so callers check the number of cells beside
    // it.
    bool StreamlinesApart() const
    {
        for (int cy = 0; cy < CELL_ROWS; cy++)
            for (int cx = 0; cx < CELL_COLUMNS; cx++)
                if (sim->wallMap[cy][cx] == WL_STRM)
                    for (int dy = -1; dy <= 1; dy++)
                        for (int dx = -1; dx <= 1; dx++)
                        {
                            int nx = cx + dx, ny = cy + dy;
                            if ((dx || dy) && nx >= 0 && ny >= 0 && nx < CELL_COLUMNS && ny < CELL_ROWS &&
                                sim->wallMap[ny][nx] == WL_STRM)
                                return false;
                        }
        return true;
    }
};
}

TEST_F(EditWalls, FanAndGravityWallBookkeeping)
{
    // The gravity flag is expected whenever the old or the new wall is WL_GRVTY, so replacing or
    // erasing one counts as much as placing one. The last row shows that an unknown wall number,
    // 255, is stored as it is.
    struct Case
    {
        int before, wall, after;
        bool gravityChanged;
    } cases[] = {
        {0, WL_FAN, WL_FAN, false},       {WL_GRVTY, WL_FAN, WL_FAN, true}, {0, WL_GRVTY, WL_GRVTY, true},
        {WL_GRVTY, WL_WALL, WL_WALL, true}, {WL_GRVTY, WL_STRM, WL_STRM, true}, {0, WL_WALL, WL_WALL, false},
        {WL_WALL, WL_ERASE, 0, false},    {WL_GRVTY, WL_ERASEA, 0, true},     {0, 255, 255, false},
    };
    for (const Case &c : cases)
    {
        // Written straight into the map, past the editing code, so the old wall is in place
        // without a stamp. The flag and both velocities are reset as well, because the case before
        // may have changed them.
        sim->wallMap[10][10] = c.before;
        sim->fanVelocityX[10][10] = 3.0f;
        sim->fanVelocityY[10][10] = -2.0f;
        sim->Internals().gravityWallsChanged = false;
        // Pixel (41, 42) lies in cell (10, 10), as 41 / 4 and 42 / 4 both give 10.
        EXPECT_EQ(sim->CreateWallStamp(41, 42, c.wall), 1);
        EXPECT_EQ(sim->wallMap[10][10], c.after) << c.before << " " << c.wall;
        EXPECT_EQ(sim->Internals().gravityWallsChanged, c.gravityChanged) << c.before << " " << c.wall;
        // Only a fan wall writes the fan velocities.
        EXPECT_EQ(sim->fanVelocityX[10][10], c.wall == WL_FAN ? 0.0f : 3.0f);
        EXPECT_EQ(sim->fanVelocityY[10][10], c.wall == WL_FAN ? 0.0f : -2.0f);
    }
}

TEST_F(EditWalls, StreamlinesStayApart)
{
    // These are cells (10, 10), (11, 11) and (9, 10). The second touches the first at a corner and
    // the third along a side, so both are refused. Pixel 48 is column 12, which leaves one free
    // column between, and is accepted.
    sim->CreateWallStamp(40, 40, WL_STRM);
    sim->CreateWallStamp(44, 44, WL_STRM);
    sim->CreateWallStamp(36, 40, WL_STRM);
    EXPECT_EQ(WallCells(WL_STRM), 1);
    sim->CreateWallStamp(48, 40, WL_STRM);
    EXPECT_EQ(WallCells(WL_STRM), 2);

    sim->ClearRect(0, 0, XRES - 1, YRES - 1);
    TestBrush brush({8, 8});
    sim->CreateWallLine(100, 100, 300, 180, 1, 1, WL_STRM, &brush);
    sim->CreateWallLine(100, 180, 300, 100, 1, 1, WL_STRM, &brush);
    sim->CreateWallBox(20, 20, 80, 60, WL_STRM);
    // Without this lower bound the next check could pass on a grid where hardly anything was
    // drawn.
    EXPECT_GT(WallCells(WL_STRM), 20);
    EXPECT_TRUE(StreamlinesApart());
    // The whole box is stamped: every other cell of a row and of a column.
    EXPECT_EQ(sim->wallMap[5][5], WL_STRM);
    // The box starts at pixel 20, which is cell 5. Cell 6 touches cell 5 and is refused, so the
    // next streamline stands at 7.
    EXPECT_EQ(sim->wallMap[5][7], WL_STRM);
    EXPECT_EQ(sim->wallMap[7][5], WL_STRM);
}

TEST_F(EditWalls, EraseAllClearsTheCell)
{
    // Cell (10, 10): pixels 40..43 x 40..43; a photon over a particle at one pixel.
    for (int x = 40; x < 44; x++)
        Place(PT_DUST, x, 41);
    Place(PT_GLAS, 42, 43);
    // Photons are kept in a map of their own, so this one shares its pixel with the glass and
    // neither displaces the other in the maps.
    Place(PT_PHOT, 42, 43);
    // Pixel 44 belongs to column 11, so this dust must outlive the erasure.
    Place(PT_DUST, 44, 41);
    sim->wallMap[10][10] = WL_WALL;
    sim->signs.emplace_back(String(""), 44, 44, 0);
    // The sign at (40, 40) goes with the cell, while the one at x = 45 belongs to the next column
    // and stays.
    sim->signs.emplace_back(String("in"), 40, 40, 0);
    sim->signs.emplace_back(String("out"), 45, 40, 0);
    sim->CreateWallStamp(41, 41, WL_ERASEA);
    EXPECT_EQ(sim->wallMap[10][10], 0);
    // One particle per pixel and call: the photon went first, the glass stays.
    EXPECT_EQ(TYP(sim->pmap[43][42]), PT_GLAS);
    EXPECT_EQ(sim->photons[43][42], 0);
    for (int x = 40; x < 44; x++)
        EXPECT_EQ(sim->pmap[41][x], 0);
    EXPECT_EQ(TYP(sim->pmap[41][44]), PT_DUST);
    // ASSERT stops the test here if the list has another size, before signs[0] is read.
    ASSERT_EQ(sim->signs.size(), 1u);
    EXPECT_EQ(sim->signs[0].text, String("out"));
    // The second call finds no photon left on the pixel and takes the glass.
    sim->CreateWallStamp(41, 41, WL_ERASEA);
    EXPECT_EQ(sim->pmap[43][42], 0);
}

// The expected counts follow from the radius divided by the cell size, rounded down, on each side
// of the centre cell: 5 / 4 = 1 gives 3 x 3 = 9 cells, 3 / 4 = 0 gives one cell and 8 / 4 = 2
// gives 5 x 5 = 25. The triangle and the ellipse must both give the full rectangle.
TEST_F(EditWalls, WallBlocksIgnoreTheBrushShape)
{
    struct Case
    {
        int radius, cells;
    } cases[] = {{5, 9}, {3, 1}, {0, 1}, {8, 25}};
    for (const Case &c : cases)
    {
        TestBrush triangle({c.radius, c.radius}, TestBrush::Triangle);
        TestBrush ellipse({c.radius, c.radius}, TestBrush::Ellipse);
        for (TestBrush *brush : {&triangle, &ellipse})
        {
            // Cleared for each brush so that the count belongs to one stamp. The sizeof covers the
            // whole map only as long as wallMap is an array member and not a pointer.
            std::memset(sim->wallMap, 0, sizeof(sim->wallMap));
            // The radii passed here are 0, yet the block has the brush's size: a given brush
            // overrides them.
            EXPECT_EQ(sim->CreateWalls(202, 202, 0, 0, WL_WALL, brush), 1);
            EXPECT_EQ(WallCells(WL_WALL), c.cells) << c.radius;
            EXPECT_EQ(sim->wallMap[50][50], WL_WALL);
        }
    }
    // Without a brush the given radii count; a streamline goes to the centre cell only.
    std::memset(sim->wallMap, 0, sizeof(sim->wallMap));
    sim->CreateWalls(202, 202, 4, 8, WL_GAS, nullptr);
    // Radii 4 and 8 are one and two cells, so the block is 3 x 5 = 15 cells.
    EXPECT_EQ(WallCells(WL_GAS), 15);
    // By the same rule radii of 40 would cover 21 x 21 cells with another wall. The centre pixel
    // (402, 202) is cell (100, 50).
    sim->CreateWalls(402, 202, 40, 40, WL_STRM, nullptr);
    EXPECT_EQ(WallCells(WL_STRM), 1);
    EXPECT_EQ(sim->wallMap[50][100], WL_STRM);
}

TEST_F(EditWalls, WallLineConnectsDiagonalSteps)
{
    sim->CreateWallLine(0, 0, 8, 4, 0, 0, WL_WALL, nullptr);
    // The pixels of the walk lie in the cells (0,0), (1,0), (1,1) and (2,1).
    EXPECT_EQ(WallCells(WL_WALL), 4);
    EXPECT_EQ(sim->wallMap[1][2], WL_WALL);
    // Together with the cell checked above, this fixes where the step happens: the line goes down
    // within column 1 and only then enters column 2, so its cells join along their sides and not
    // just at corners.
    EXPECT_EQ(sim->wallMap[0][2], 0);
}

TEST_F(EditWalls, WallFloods)
{
    // A filling flood started on a walled cell changes nothing; an erasing one on an empty cell reports 0.
    sim->wallMap[20][20] = WL_WALL;
    // With -1 as the last argument the flood picks what it replaces: empty cells when filling, the
    // start cell's own wall when erasing. The result 1 therefore does not mean that a cell
    // changed.
    EXPECT_EQ(sim->FloodWalls(81, 81, WL_GAS, -1), 1);
    EXPECT_EQ(sim->wallMap[20][20], WL_WALL);
    EXPECT_EQ(WallCells(WL_GAS), 0);
    EXPECT_EQ(sim->FloodWalls(200, 200, WL_ERASE, -1), 0);
    // Two starts outside the field and an unknown wall number must leave the grid alone. The
    // return value cannot show that, but the count after the next fill does, as a cell walled here
    // would be missing from it.
    EXPECT_EQ(sim->FloodWalls(-1, 200, WL_WALL, -1), 1);
    EXPECT_EQ(sim->FloodWalls(200, 384, WL_WALL, -1), 1);
    EXPECT_EQ(sim->FloodWalls(200, 200, 1000, -1), 1);

    // Filling the empty grid around the wall reaches every other cell, edges included.
    EXPECT_EQ(sim->FloodWalls(300, 300, WL_GAS, -1), 1);
    // NCELL - 1 is the whole grid without the walled cell (20, 20).
    EXPECT_EQ(WallCells(WL_GAS), NCELL - 1);
    // Erasing is bounded by other walls.
    EXPECT_EQ(sim->FloodWalls(81, 81, WL_ERASE, -1), 1);
    EXPECT_EQ(WallCells(WL_GAS), NCELL - 1);
    EXPECT_EQ(sim->wallMap[20][20], 0);
}

TEST_F(EditWalls, WallFloodsThatChangeNothingEnd)
{
    // This full row separates the serpent above from the empty rows below, so each flood stays on
    // its own side.
    for (int cx = 0; cx < CELL_COLUMNS; cx++)
        sim->wallMap[40][cx] = WL_WALL;
    // A serpent of cells, deeper than any call stack would like.
    for (int cy = 0; cy < 40; cy++)
        for (int cx = 0; cx < CELL_COLUMNS; cx++)
            sim->wallMap[cy][cx] = (cy % 2 == 0 || cx == ((cy / 2) % 2 ? 0 : CELL_COLUMNS - 1)) ? WL_GAS : 0;
    const int serpent = WallCells(WL_GAS);
    // Replacing a wall with itself leaves the cells matching after they are written, so the flood
    // cannot rely on the map to tell which cells it has done.
    EXPECT_EQ(sim->FloodWalls(0, 0, WL_GAS, WL_GAS), 1);
    EXPECT_EQ(WallCells(WL_GAS), serpent);
    EXPECT_EQ(sim->FloodWalls(0, 0, WL_FAN, WL_GAS), 1);
    EXPECT_EQ(WallCells(WL_GAS), 0);
    EXPECT_EQ(WallCells(WL_FAN), serpent);
    // Streamlines refuse most cells, which then keep matching.
    EXPECT_EQ(sim->FloodWalls(0, 0, WL_STRM, WL_FAN), 1);
    // Pixel row 200 is cell row 50, below the dividing row, so this flood runs over empty cells.
    EXPECT_EQ(sim->FloodWalls(0, 200, WL_STRM, -1), 1);
    EXPECT_GT(WallCells(WL_STRM), 10);
    EXPECT_TRUE(StreamlinesApart());
}

// The arithmetic modes move a channel by about one percent, scaled by the given alpha, then round
// and clamp it. Adding 255 at full alpha is 2.55, so 100 becomes 103; at alpha 128 it is 1.28, so
// 200 becomes 201. Multiplying turns 100 into 101, and dividing turns 255 into 252. The particle
// keeps its own alpha in these modes, drawing replaces all four channels after clamping them to
// 0..255, and an unknown mode changes nothing.
TEST_F(EditWalls, DecorationArithmetic)
{
    struct Case
    {
        int mode;
        unsigned before;
        int r, g, b, a;
        unsigned after;
    } cases[] = {
        {DECO_ADD, Argb(255, 0, 0, 0), 255, 0, 0, 255, Argb(255, 3, 0, 0)},
        {DECO_ADD, Argb(255, 100, 200, 255), 255, 255, 255, 255, Argb(255, 103, 203, 255)},
        {DECO_ADD, Argb(10, 200, 3, 0), 255, 255, 0, 128, Argb(10, 201, 4, 0)},
        {DECO_SUBTRACT, Argb(255, 100, 255, 0), 255, 255, 255, 255, Argb(255, 97, 252, 0)},
        {DECO_MULTIPLY, Argb(255, 100, 255, 3), 255, 255, 255, 255, Argb(255, 101, 255, 3)},
        {DECO_DIVIDE, Argb(255, 100, 255, 3), 255, 255, 255, 255, Argb(255, 99, 252, 3)},
        {DECO_DRAW, 0, 12, 34, 56, 78, Argb(78, 12, 34, 56)},
        {DECO_DRAW, 0, 300, -5, 255, 1000, Argb(255, 255, 0, 255)},
        {DECO_CLEAR, Argb(1, 2, 3, 4), 0, 0, 0, 0, 0},
        {99, Argb(1, 2, 3, 4), 255, 255, 255, 255, Argb(1, 2, 3, 4)},
    };
    int i = Place(PT_DUST, 100, 100);
    for (const Case &c : cases)
    {
        sim->parts[i].dcolour = c.before;
        sim->ApplyDecorationPoint(100, 100, c.r, c.g, c.b, c.a, c.mode);
        EXPECT_EQ(sim->parts[i].dcolour, c.after) << "mode " << c.mode << " before " << std::hex << c.before;
    }
    // Energy particles are decorated where no other particle is.
    int photon = Place(PT_PHOT, 120, 100);
    sim->ApplyDecorationPoint(120, 100, 1, 2, 3, 4, DECO_DRAW);
    EXPECT_EQ(sim->parts[photon].dcolour, Argb(4, 1, 2, 3));
    // No expectation follows these two points outside the field: the calls only have to return
    // without touching memory beyond the maps.
    sim->ApplyDecorationPoint(-1, 100, 1, 2, 3, 4, DECO_DRAW);
    sim->ApplyDecorationPoint(100, INT_MAX, 1, 2, 3, 4, DECO_DRAW);
}

TEST_F(EditWalls, SmudgeAveragesItsRing)
{
    // The border of the 5 x 5 block has 16 pixels; the four straight above, below, left and right
    // of the centre are not sampled, which leaves 12.
    const int offsets[12][2] = {{-2, -2}, {2, -2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1},
                                {-2, 2},  {2, 2},  {-1, -2}, {1, -2}, {-1, 2}, {1, 2}};
    int centre = Place(PT_DUST, 100, 100);
    // The last sample holds an undecorated particle, which does not count; nor do the pixels inside the ring.
    for (int k = 0; k < 12; k++)
    {
        int i = Place(PT_DUST, 100 + offsets[k][0], 100 + offsets[k][1]);
        sim->parts[i].dcolour = k < 11 ? Argb(255, 128, 128, 128) : 0;
    }
    sim->parts[Place(PT_DUST, 101, 100)].dcolour = Argb(255, 0, 0, 0);
    sim->ApplyDecorationPoint(100, 100, 0, 0, 0, 0, DECO_SMUDGE);
    // Counting the undecorated sample would pull the average down to about 117. The centre had no
    // colour yet, so it gets 3 less than the average alpha, 255 - 3 = 252. On the second call it
    // is decorated and gets the full 255.
    EXPECT_EQ(sim->parts[centre].dcolour, Argb(252, 128, 128, 128));
    sim->ApplyDecorationPoint(100, 100, 0, 0, 0, 0, DECO_SMUDGE);
    EXPECT_EQ(sim->parts[centre].dcolour, Argb(255, 128, 128, 128));

    // Within four pixels of the edge nothing changes.
    int edge = Place(PT_DUST, 3, 100);
    // These particles lie two pixels to the right, where the ring would sample them, so an
    // unchanged colour comes from the distance to the edge and not from a lack of samples.
    for (int y = 98; y <= 102; y++)
        sim->parts[Place(PT_DUST, 5, y)].dcolour = Argb(255, 9, 9, 9);
    sim->ApplyDecorationPoint(3, 100, 0, 0, 0, 0, DECO_SMUDGE);
    EXPECT_EQ(sim->parts[edge].dcolour, 0u);
}

TEST_F(EditWalls, DecoLineMayEndOnePixelBeyond)
{
    // The patch reaches past the end of the line, so that a pixel drawn too far has a particle to
    // show it.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            Place(PT_DUST, x, y);
    TestBrush dot({0, 0});
    sim->DecoLine(0, 0, 2, 1, 255, 0, 0, 255, DECO_DRAW, &dot);
    std::set<Pixel> decorated;
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            if (sim->parts[ID(sim->pmap[y][x])].dcolour)
                decorated.insert({x, y});
    // The extra pixel is (2, 2), one row below the line's end. ToolLine with the same end points
    // stops at (2, 1).
    EXPECT_EQ(decorated, (std::set<Pixel>{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 2}}));
}

TEST_F(EditWalls, DecoBrushAndBoxCoverTheirPixels)
{
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++)
            Place(PT_DUST, x, y);
    TestBrush brush({2, 2}, TestBrush::Ellipse);
    sim->DecoBrush(10, 10, 0, 0, 255, 255, DECO_DRAW, &brush);
    // A null brush draws nothing; the blue count below would not reveal a repeat over the same
    // pixels, so this line mainly asks that the call returns.
    sim->DecoBrush(10, 10, 0, 0, 255, 255, DECO_DRAW, nullptr);
    sim->DecoBox(3, 2, 0, 0, 0, 255, 0, 255, DECO_DRAW);
    // The box lies wholly above the field and spans the full int range in x, so it has to be
    // clipped before its pixels are walked.
    sim->DecoBox(INT_MIN, INT_MIN, INT_MAX, -1, 0, 255, 0, 255, DECO_DRAW);
    int blue = 0, green = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++)
        {
            unsigned c = sim->parts[ID(sim->pmap[y][x])].dcolour;
            blue += c == Argb(255, 0, 0, 255);
            green += c == Argb(255, 0, 255, 0);
        }
    // The ellipse of radius 2 covers rows of 1, 3, 5, 3 and 1 pixels, 13 in all. The first box has
    // its corners swapped and covers 4 x 3 = 12 pixels, too far from the ellipse to overlap it.
    EXPECT_EQ(blue, 13);
    EXPECT_EQ(green, 12);
}

namespace
{
class DecoFill : public EditWalls
{
protected:
    // Rows are WINDOWW pixels long, not XRES, and start out opaque black. The floods compare these
    // pixels and not the particles' colours, so a region is shaped by painting here.
    std::vector<uint32_t> picture = std::vector<uint32_t>(size_t(WINDOWW) * WINDOWH, 0xFF000000u);

    void Paint(int x, int y, uint32_t colour) { picture[size_t(y) * WINDOWW + x] = colour; }
};
}

TEST_F(DecoFill, ClearsEveryParticleOfTheRegion)
{
    // A white ring of picture pixels around (100, 100); particles inside, on and outside it.
    for (int i = 90; i <= 110; i++)
    {
        Paint(i, 90, 0xFFFFFFFF);
        Paint(i, 110, 0xFFFFFFFF);
        Paint(90, i, 0xFFFFFFFF);
        Paint(110, i, 0xFFFFFFFF);
    }
    int inside = Place(PT_DUST, 95, 95);
    int photon = Place(PT_PHOT, 105, 100);
    int ring = Place(PT_DUST, 90, 100);
    int outside = Place(PT_DUST, 200, 200);
    for (int i : {inside, photon, ring, outside})
        sim->parts[i].dcolour = Argb(255, 1, 2, 3);
    // A near-black pixel is within the distance.
    Paint(100, 100, 0xFF050500);
    // The first four numbers are the colour to store, the last three the picture colour to match.
    // The start pixel differs from black by 5 + 5 = 10 in all, which is close enough, while the
    // white ring stops the flood.
    sim->DecoFlood(picture.data(), 100, 100, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(sim->parts[inside].dcolour, 0u);
    EXPECT_EQ(sim->parts[photon].dcolour, 0u);
    EXPECT_EQ(sim->parts[ring].dcolour, Argb(255, 1, 2, 3));
    EXPECT_EQ(sim->parts[outside].dcolour, Argb(255, 1, 2, 3));

    // The whole field from outside the ring, with a colour clamped into range.
    sim->DecoFlood(picture.data(), 0, 0, 300, -1, 20, 500, 0, 0, 0);
    EXPECT_EQ(sim->parts[outside].dcolour, Argb(255, 255, 0, 20));
    EXPECT_EQ(sim->parts[inside].dcolour, 0u);
    // A start that is not close does nothing.
    sim->DecoFlood(picture.data(), 90, 90, 1, 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(sim->parts[ring].dcolour, Argb(255, 1, 2, 3));
    sim->DecoFlood(nullptr, 0, 0, 1, 1, 1, 1, 0, 0, 0);
    sim->DecoFlood(picture.data(), -1, 0, 1, 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(sim->parts[outside].dcolour, Argb(255, 255, 0, 20));
}

TEST_F(DecoFill, ReportsAStackOverflow)
{
    int first = Place(PT_DUST, 300, 200);
    size_t saved = coordStackCapacity;
    // The capacity is shared by the whole program, so it is put back before the expectations, and
    // the other floods get their full stack even if one of them fails. Four entries are too few
    // for this open black picture.
    coordStackCapacity = 4;
    testing::internal::CaptureStderr();
    sim->DecoFlood(picture.data(), 300, 200, 1, 2, 3, 4, 0, 0, 0);
    std::string message = testing::internal::GetCapturedStderr();
    coordStackCapacity = saved;
    EXPECT_EQ(message, "Maximum number of entries in the coordinate stack was exceeded\n");
    // The colours already stored remain.
    EXPECT_EQ(sim->parts[first].dcolour, Argb(4, 1, 2, 3));
}

TEST_F(DecoFill, ColourCloseAt)
{
    // The differences from black add up to 10 + 4 + 0 = 14, which is accepted; one more in blue
    // makes 15, which is not.
    Paint(10, 10, 0xFF0A0400);
    EXPECT_TRUE(sim->ColourCloseAt(picture.data(), 10, 10, 0, 0, 0));
    Paint(10, 10, 0xFF0A0401);
    EXPECT_FALSE(sim->ColourCloseAt(picture.data(), 10, 10, 0, 0, 0));
    EXPECT_TRUE(sim->ColourCloseAt(picture.data(), 10, 10, 10, 4, 1));
    // The limit is the field's width, so the column just right of it is refused like a negative
    // row or a missing picture.
    EXPECT_FALSE(sim->ColourCloseAt(picture.data(), XRES, 10, 0, 0, 0));
    EXPECT_FALSE(sim->ColourCloseAt(picture.data(), 10, -1, 0, 0, 0));
    EXPECT_FALSE(sim->ColourCloseAt(nullptr, 10, 10, 0, 0, 0));
}

namespace
{
// Records every application; owned by the simulation's tool list once added.
class RecordingTool : public SimTool
{
public:
    struct Call
    {
        int x, y, brushX, brushY;
        Particle *part;
    };
    // Borrowed from the fixture, which reads the list after the tool has been handed over to the
    // simulation.
    std::vector<Call> *calls;

    explicit RecordingTool(std::vector<Call> *calls_) : calls(calls_) {}

    int Apply(Simulation *, Particle *part, int x, int y, int brushX, int brushY, float) override
    {
        calls->push_back({x, y, brushX, brushY, part});
        // A value other than 0 or 1, so a test can tell whether a caller passes the tool's own
        // result on.
        return 5;
    }
};

class ToolApplication : public EditWalls
{
protected:
    std::vector<RecordingTool::Call> calls;
    int tool = 0;

    void SetUp() override
    {
        // The base class creates sim, so it has to run before the tool list is used. The size
        // before the push is the new tool's index.
        EditWalls::SetUp();
        tool = int(sim->tools.size());
        sim->tools.push_back(std::make_unique<RecordingTool>(&calls));
    }
};
}

TEST_F(ToolApplication, BoxPassesItsCentre)
{
    // The corners come in reversed. Sorted, they span 11 x 21 pixels from (10, 10), with the
    // centre at (10 + 20) / 2 = 15 and (10 + 30) / 2 = 20.
    sim->ToolBox(20, 30, 10, 10, tool, 1.0f);
    ASSERT_EQ(calls.size(), size_t(11 * 21));
    for (const auto &call : calls)
    {
        EXPECT_EQ(call.brushX, 15);
        EXPECT_EQ(call.brushY, 20);
    }
    EXPECT_EQ(calls.front().x, 10);
    EXPECT_EQ(calls.front().y, 10);
    calls.clear();
    sim->ToolBox(-10, -10, 2, 1, tool, 1.0f);
    ASSERT_EQ(calls.size(), 6u);
    // The centre comes from the box as given, although only its 3 x 2 pixels inside the field are
    // visited. In y it is (-10 + 1) / 2, which C++ rounds towards zero to -4.
    EXPECT_EQ(calls.front().brushX, -4);
    EXPECT_EQ(calls.front().brushY, -4);
}

TEST_F(ToolApplication, BrushWalksTopDownWithTheParticleThere)
{
    int dust = Place(PT_DUST, 50, 49);
    int photon = Place(PT_PHOT, 51, 49);
    int glass = Place(PT_GLAS, 49, 51);
    Place(PT_PHOT, 49, 51);
    TestBrush square({1, 1});
    EXPECT_EQ(sim->ToolBrush(50, 50, tool, &square, 1.0f), 0);
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[0].x, 49);
    EXPECT_EQ(calls[0].y, 49);
    // Calls run along each row before the next one: index 1 is (50, 49), index 4 the empty centre
    // and index 6 is (49, 51), where glass and photon share a pixel.
    EXPECT_EQ(calls[1].part, &sim->parts[dust]);
    EXPECT_EQ(calls[2].part, &sim->parts[photon]);
    EXPECT_EQ(calls[4].part, nullptr);
    // The particle map comes first.
    EXPECT_EQ(calls[6].part, &sim->parts[glass]);
    for (const auto &call : calls)
    {
        EXPECT_EQ(call.brushX, 50);
        EXPECT_EQ(call.brushY, 50);
    }
    calls.clear();
    // Pixels outside the field are skipped.
    sim->ToolBrush(0, 0, tool, &square, 1.0f);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(ToolApplication, LinesAndMissingTools)
{
    TestBrush dot({0, 0});
    EXPECT_EQ(sim->ToolLine(0, 0, 2, 1, tool, &dot, 1.0f), 0);
    std::vector<Pixel> visited;
    for (const auto &call : calls)
        visited.emplace_back(call.x, call.y);
    EXPECT_EQ(visited, (std::vector<Pixel>{{0, 0}, {0, 1}, {1, 1}, {2, 1}}));
    calls.clear();
    TestBrush square({1, 1});
    sim->ToolLine(10, 10, 12, 11, tool, &square, 1.0f);
    // Three columns with nine pixels each. The extra stamp that joins a diagonal step, seen with
    // the single-pixel brush above, is not made for a wider brush.
    EXPECT_EQ(calls.size(), 27u);
    calls.clear();

    EXPECT_EQ(sim->ToolPoint(5, 5, tool, 0, 0, 1.0f), 5);
    EXPECT_EQ(sim->ToolPoint(5, 5, tool + 1, 0, 0, 1.0f), 0);
    EXPECT_EQ(sim->ToolPoint(5, 5, -1, 0, 0, 1.0f), 0);
    EXPECT_EQ(sim->ToolPoint(-5, 5, tool, 0, 0, 1.0f), 0);
    EXPECT_EQ(sim->ToolBrush(5, 5, tool, nullptr, 1.0f), 0);
    EXPECT_EQ(sim->ToolLine(5, 5, 9, 9, tool, nullptr, 1.0f), 0);
    sim->ToolBox(0, 0, 5, 5, INT_MAX, 1.0f);
    // Only the first ToolPoint call reached the tool; bad indices, a point off the field and
    // missing brushes were all turned away before it.
    EXPECT_EQ(calls.size(), 1u);
}
