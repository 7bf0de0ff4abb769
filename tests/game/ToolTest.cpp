// The tools' five gestures on a field of their own: what each does to particles, walls and air.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/brushes/Brush.h"
#include "game/tools/DecorationTool.h"
#include "game/brushes/EllipseBrush.h"
#include "game/tools/Tool.h"
#include "records/ElementIds.h"
#include "sim/SimTool.h"
#include "sim/Simulation.h"

namespace
{
struct FieldCounts
{
    int particles = 0;
    int ofType = 0;
    int walls = 0;
    float vx = 0; // sum over the air cells
    bool operator==(const FieldCounts &) const = default;
};

// Takes particles, walls and wind in one pass over the field, and callers read just the numbers
// they need. Type 0 leaves ofType at 0, since empty slots are skipped before the comparison; wall
// 0 counts the cells whose map entry is 0.
FieldCounts Count(const Simulation &sim, int type, int wall)
{
    FieldCounts c;
    // The last active index is itself in use, hence the <=; the second test keeps the loop inside
    // the array.
    for (int i = 0; i <= sim.lastActiveIndex && i < MAX_PARTICLES; i++)
        if (sim.parts[i].type)
        {
            c.particles++;
            if ((sim.parts[i].type) == type)
                c.ofType++;
        }
    for (int y = 0; y < CELL_ROWS; y++)
        for (int x = 0; x < CELL_COLUMNS; x++)
        {
            if (sim.wallMap[y][x] == wall)
                c.walls++;
            c.vx += sim.velocityX[y][x];
        }
    return c;
}

// Counts the brush's own pixels, so a test can compare a stamp with the brush's real shape and not
// with a number worked out by hand.
int SetBits(const Brush &brush)
{
    int n = 0;
    const BrushPoint size = brush.GetSize();
    for (int i = 0; i < size.x * size.y; i++)
        n += brush.GetBitmap()[i] != 0;
    return n;
}

// The ellipse has a radius of 4. The square has a radius of 1, so it covers 3 by 3 pixels around
// its centre, which the wind test's numbers depend on.
class ToolTest : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();
    EllipseBrush ellipse{BrushPoint{4, 4}};
    Brush square{BrushPoint{1, 1}};
};

// Picks the tool class that belongs to the element, as lightning, the coil and the figure answer
// the gestures differently from an ordinary element. Other ids get the plain ElementTool.
std::unique_ptr<Tool> MakeElementTool(int id)
{
    if (id == PT_LIGH)
        return std::make_unique<Element_LIGH_Tool>(id, "LIGH", "", 0, 0, 0, "DEFAULT_PT_LIGH");
    if (id == PT_TESC)
        return std::make_unique<Element_TESC_Tool>(id, "TESC", "", 0, 0, 0, "DEFAULT_PT_TESC");
    if (id == PT_STKM)
        return std::make_unique<PlopTool>(id, "STKM", "", 0, 0, 0, "DEFAULT_PT_STKM");
    return std::make_unique<ElementTool>(id, "", "", 0, 0, 0, "");
}
}

TEST_F(ToolTest, ADustStampMakesOneParticlePerSetBrushPixel)
{
    ElementTool dust(PT_DUST, "DUST", "", 0, 0, 0, "DEFAULT_PT_DUST");
    dust.Draw(sim.get(), &ellipse, ui::Point(100, 100));
    const FieldCounts c = Count(*sim, PT_DUST, 0);
    // The field was empty, so each set pixel finds a free point and the two numbers must be equal.
    EXPECT_EQ(c.particles, SetBits(ellipse));
    EXPECT_EQ(c.ofType, c.particles);
    EXPECT_GT(c.particles, 40); // a radius-4 disc, not a line
}

// Runs each tool and gesture on its own and compares how many particles of the tool's element are
// left. The rectangle's corners (200, 200) and (210, 205) are both included, which gives 11 * 6 =
// 66 points.
TEST_F(ToolTest, ElementGestures)
{
    // Line and Drag both end in DrawLine and differ just in its last argument, which matters for
    // lightning: it strikes when dragged and does nothing in line mode.
    enum Gesture
    {
        Click,
        Draw,
        Drag,
        Line,
        Rect,
        Fill,
    };
    struct Case
    {
        const char *what;
        // The element's id: it picks the tool class and is also the type counted afterwards.
        int tool;
        Gesture gesture;
        int expectedOfType; // -1: at least one
    };
    const Case cases[] = {
        {"element click does nothing", PT_DUST, Click, 0},
        {"element rectangle fills every pixel", PT_DUST, Rect, 11 * 6},
        {"element line in line mode", PT_DUST, Line, -1},
        {"creature click makes one figure", PT_STKM, Click, 1},
        {"creature stamp makes nothing", PT_STKM, Draw, 0},
        {"creature drag makes nothing", PT_STKM, Drag, 0},
        {"lightning stamp strikes", PT_LIGH, Draw, -1},
        {"lightning drag strikes", PT_LIGH, Drag, -1},
        {"lightning line in line mode does nothing", PT_LIGH, Line, 0},
        {"lightning rectangle does nothing", PT_LIGH, Rect, 0},
        {"lightning fill does nothing", PT_LIGH, Fill, 0},
        {"coil rectangle", PT_TESC, Rect, 11 * 6},
    };
    for (const Case &c : cases)
    {
        // A new field for each case, so the counts start from zero.
        sim = std::make_unique<Simulation>();
        std::unique_ptr<Tool> tool = MakeElementTool(c.tool);
        const ui::Point a(200, 200), b(210, 205);
        switch (c.gesture)
        {
        case Click: tool->Click(sim.get(), &ellipse, a); break;
        case Draw: tool->Draw(sim.get(), &ellipse, a); break;
        case Drag: tool->DrawLine(sim.get(), &ellipse, a, b, true); break;
        case Line: tool->DrawLine(sim.get(), &ellipse, a, b, false); break;
        case Rect: tool->DrawRect(sim.get(), &ellipse, a, b); break;
        case Fill: tool->DrawFill(sim.get(), &ellipse, a); break;
        }
        const FieldCounts n = Count(*sim, c.tool, 0);
        if (c.expectedOfType < 0)
            EXPECT_GT(n.ofType, 0) << c.what;
        else
            EXPECT_EQ(n.ofType, c.expectedOfType) << c.what;
        // A figure comes with its spawn point; nothing else makes more than its own element.
        if (c.tool != PT_STKM)
        {
            EXPECT_EQ(n.particles, n.ofType) << c.what;
        }
    }
}

TEST_F(ToolTest, TheCoilCarriesItsRangeAboveTheType)
{
    Element_TESC_Tool tesc(PT_TESC, "TESC", "", 0, 0, 0, "DEFAULT_PT_TESC");
    Brush brush(BrushPoint{3, 2});
    // 13912 is 27 * 512 + 88: the low nine bits are the type's part and 27 is the range above it,
    // which the shift by 9 below gives back as the coil's tmp.
    EXPECT_EQ(tesc.RangedId(&brush), 13912);
    tesc.DrawRect(sim.get(), &brush, ui::Point(10, 10), ui::Point(12, 10));
    // The map is indexed by row first, so this is the point (11, 10), in the middle of the drawn
    // line. An entry keeps the particle's index above its low nine bits.
    const int i = sim->pmap[10][11] >> 9;
    ASSERT_EQ(sim->parts[i].type, PT_TESC);
    EXPECT_EQ(sim->parts[i].tmp, (13912 >> 9));
}

TEST_F(ToolTest, LifeToolsMakeTheirKind)
{
    // The kind sits above the nine bits of the type, so 3 * 512 asks for kind 3, which must arrive
    // in ctype.
    ElementTool life(PT_LIFE + 3 * 512, "", "", 0, 0, 0, "");
    life.Draw(sim.get(), &square, ui::Point(50, 50));
    const int i = sim->pmap[50][50] >> 9;
    ASSERT_EQ(sim->parts[i].type, PT_LIFE);
    EXPECT_EQ(sim->parts[i].ctype, 3);
}

TEST_F(ToolTest, SimulationToolsActUnderTheBrushOnly)
{
    ElementTool dust(PT_DUST, "", "", 0, 0, 0, "");
    // A row of dust from x 20 to 40, so that one particle can be under the brush and another well
    // away from it.
    dust.DrawRect(sim.get(), &square, ui::Point(20, 20), ui::Point(40, 20));
    Tool heat(TOOL_HEAT, "HEAT", "", 0, 0, 0, "DEFAULT_TOOL_HEAT");
    // Read at x 30 but also used for x 20, since the whole row was made alike and starts at the
    // same temperature.
    const float before = sim->parts[sim->pmap[20][30] >> 9].temp;
    heat.Click(sim.get(), &square, ui::Point(30, 20));
    EXPECT_EQ(sim->parts[sim->pmap[20][30] >> 9].temp, before);
    heat.Draw(sim.get(), &square, ui::Point(30, 20));
    EXPECT_GT(sim->parts[sim->pmap[20][30] >> 9].temp, before);
    // The brush at x 30 reaches from 29 to 31, so the particle at x 20 must stay as it was.
    EXPECT_EQ(sim->parts[sim->pmap[20][20] >> 9].temp, before);
    heat.DrawFill(sim.get(), &square, ui::Point(20, 20));
    EXPECT_EQ(sim->parts[sim->pmap[20][20] >> 9].temp, before);
}

TEST_F(ToolTest, WallGestures)
{
    WallTool wall(WL_WALL, "", "", 0, 0, 0, "DEFAULT_WL_WALL");
    wall.Click(sim.get(), &square, ui::Point(40, 40));
    EXPECT_EQ(Count(*sim, 0, WL_WALL).walls, 0);
    wall.Draw(sim.get(), &square, ui::Point(40, 40));
    // A wall cell is 4 pixels wide, so (40, 40) falls in cell 40 / 4 = 10 both ways.
    EXPECT_EQ(sim->wallMap[10][10], WL_WALL);
    wall.DrawRect(sim.get(), &square, ui::Point(80, 80), ui::Point(87, 83));
    // The corner x 87 lies in column 87 / 4 = 21, so this checks the far end of the rectangle and
    // not just its start.
    EXPECT_EQ(sim->wallMap[20][21], WL_WALL);

    // An enclosure of walls floods inside; a stream line never floods.
    sim = std::make_unique<Simulation>();
    WallTool strm(WL_STRM, "", "", 0, 0, 0, "DEFAULT_WL_STRM");
    strm.DrawFill(sim.get(), &square, ui::Point(100, 100));
    EXPECT_EQ(Count(*sim, 0, WL_STRM).walls, 0);
    WallTool gas(WL_GAS, "", "", 0, 0, 0, "DEFAULT_WL_GAS");
    gas.DrawFill(sim.get(), &square, ui::Point(100, 100));
    // Nothing on this field bounds the flood, so it fills each cell.
    EXPECT_EQ(Count(*sim, 0, WL_GAS).walls, CELL_ROWS * CELL_COLUMNS);
}

TEST_F(ToolTest, AFanLineSetsTheConnectedFanAndDrawsNoWalls)
{
    WallTool fan(WL_FAN, "", "", 0, 0, 0, "DEFAULT_WL_FAN");
    // Two fans: one of 3 x 2 cells, and one apart from it.
    sim->CreateWallBox(40, 40, 51, 47, WL_FAN);
    sim->CreateWallBox(100, 100, 103, 103, WL_FAN);
    // Kept to show that the next line draws no walls, and later as the number that new walls must
    // exceed.
    const int fans = Count(*sim, 0, WL_FAN).walls;
    fan.strength = 1.0f;
    // Starts on the first fan and is not dragged, so it sets the fan's wind instead of drawing. It
    // runs 100 pixels to the right, which at strength 1 gives 0.5 across and 0 down.
    fan.DrawLine(sim.get(), &square, ui::Point(41, 41), ui::Point(141, 41), false);
    EXPECT_EQ(Count(*sim, 0, WL_FAN).walls, fans);
    EXPECT_FLOAT_EQ(sim->fanVelocityX[10][10], 0.5f);
    // The corner opposite the line's start: the setting has spread through the connected cells,
    // while the separate fan at cell (25, 25) keeps 0.
    EXPECT_FLOAT_EQ(sim->fanVelocityX[11][12], 0.5f);
    EXPECT_FLOAT_EQ(sim->fanVelocityY[11][12], 0.0f);
    EXPECT_FLOAT_EQ(sim->fanVelocityX[25][25], 0.0f);

    // From an empty cell, or dragged, the line draws fan walls.
    fan.DrawLine(sim.get(), &square, ui::Point(200, 200), ui::Point(240, 200), false);
    EXPECT_GT(Count(*sim, 0, WL_FAN).walls, fans);
    const int more = Count(*sim, 0, WL_FAN).walls;
    // Starts on the same fan as the first line; just the dragging flag is different, and now walls
    // are drawn.
    fan.DrawLine(sim.get(), &square, ui::Point(41, 41), ui::Point(41, 141), true);
    EXPECT_GT(Count(*sim, 0, WL_FAN).walls, more);
}

TEST_F(ToolTest, WindPushesEachCoveredCellOncePerBrushPixel)
{
    WindTool wind(0, "WIND", "Creates air movement.", 64, 64, 64, "DEFAULT_UI_WIND");
    struct Case
    {
        bool dragging;
        float expected;
    };
    for (const Case &c : {Case{true, 0.09f}, Case{false, 0.018f}})
    {
        sim = std::make_unique<Simulation>();
        wind.DrawLine(sim.get(), &square, ui::Point(10, 10), ui::Point(11, 10), c.dragging);
        EXPECT_FLOAT_EQ(sim->velocityX[2][2], c.expected) << c.dragging;
        EXPECT_FLOAT_EQ(sim->velocityY[2][2], 0.0f);
        // The sum over the field equals the one cell's value, so no other cell was pushed.
        EXPECT_FLOAT_EQ(Count(*sim, 0, 0).vx, c.expected);
    }
    // Pixels off the field are skipped; the stamp, click, rectangle and fill do nothing.
    sim = std::make_unique<Simulation>();
    wind.DrawLine(sim.get(), &square, ui::Point(0, 0), ui::Point(1, 0), true);
    // Around (0, 0) four of the nine pixels are on the field, 0 to 1 each way, hence 4 * 0.01.
    EXPECT_FLOAT_EQ(sim->velocityX[0][0], 0.04f);
    sim = std::make_unique<Simulation>();
    wind.Draw(sim.get(), &square, ui::Point(10, 10));
    wind.Click(sim.get(), &square, ui::Point(10, 10));
    wind.DrawRect(sim.get(), &square, ui::Point(10, 10), ui::Point(20, 20));
    wind.DrawFill(sim.get(), &square, ui::Point(10, 10));
    // A line without length has no direction to push in, so even dragged it adds nothing.
    wind.DrawLine(sim.get(), &square, ui::Point(10, 10), ui::Point(10, 10), true);
    EXPECT_FLOAT_EQ(Count(*sim, 0, 0).vx, 0.0f);
}

TEST_F(ToolTest, DecorationToolsPaintTheirColour)
{
    ElementTool dust(PT_DUST, "", "", 0, 0, 0, "");
    dust.DrawRect(sim.get(), &square, ui::Point(20, 20), ui::Point(30, 20));
    DecorationTool set(nullptr, DECO_DRAW, "SET", "", 0, 0, 0, "DEFAULT_DECOR_SET");
    set.Red = 10;
    set.Green = 20;
    set.Blue = 30;
    set.Alpha = 255;
    set.Draw(sim.get(), &square, ui::Point(25, 20));
    // Packed as alpha, red, green, blue from the top byte: 255, 10, 20, 30 are FF, 0A, 14, 1E.
    EXPECT_EQ(sim->parts[sim->pmap[20][25] >> 9].dcolour, 0xFF0A141Eu);
    // The brush at x 25 reaches from 24 to 26, so the dust at x 20 keeps no colour.
    EXPECT_EQ(sim->parts[sim->pmap[20][20] >> 9].dcolour, 0u);
    DecorationTool clear(nullptr, DECO_CLEAR, "CLR", "", 0, 0, 0, "DEFAULT_DECOR_CLR");
    clear.DrawRect(sim.get(), &square, ui::Point(20, 20), ui::Point(30, 20));
    EXPECT_EQ(sim->parts[sim->pmap[20][25] >> 9].dcolour, 0u);
    // Without a picture the flood has nothing to follow.
    set.DrawFill(sim.get(), &square, ui::Point(25, 20));
    // The clear above left the colour at 0, so any paint from the fill would show here.
    EXPECT_EQ(sim->parts[sim->pmap[20][25] >> 9].dcolour, 0u);
}

TEST_F(ToolTest, IconsComeFromTheGenerator)
{
    Tool plain(0, "X", "", 0, 0, 0, "X");
    // No generator was passed to this tool, so there is no picture and the caller gets null, which
    // it has to allow for.
    EXPECT_EQ(plain.GetIcon(26, 14), nullptr);
}
