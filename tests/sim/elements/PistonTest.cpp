// Pistons and frames: pushing and pulling what lies in front of the arm, frames moving many columns,
// and walks that end at the field's edge.
#include <gtest/gtest.h>
#include <vector>
#include "sim/elements/ElementTurn.h"
#include "sim/elements/FieldArt.h"

namespace
{
// Replaces whatever stands at (x, y) with a fresh spark of the conductor (life 4, as the user makes it).
void SparkAfresh(FieldArt &field, int x, int y, int conductor)
{
    int i = field.IndexAt(x, y);
    if (i >= 0)
        field.Sim().KillPart(i);
    field.Put(x, y, Glyph(PT_SPRK).Ctype(conductor));
}

// A spark that a piston acts on this turn: life 3.
Glyph ActingSpark(int conductor)
{
    return Glyph(PT_SPRK).Ctype(conductor).Life(3);
}
}

// A two-cell piston in a one-pixel tunnel (so the sand cannot fall away) moves the sand one cell per PSCN
// spark and pulls it back, arm first, one cell per NSCN spark.
TEST_F(FieldArtTest, PistonPushesSandOneCellPerSparkAndPullsItBack)
{
    const int x0 = 100, y0 = 100;
    field.Draw(x0, y0 - 1,
               {" DDDDDDDDDDDDDD",
                "ABSSSS        D",
                "pDDDDDDDDDDDDDD"},
               {{'D', PT_DMND}, {'A', PT_PSTN}, {'B', PT_PSTN}, {'S', PT_SAND}, {'p', PT_PSCN}});
    const Point spark = field.At('p');
    const std::map<int, char> chars{{PT_PSTN, 'P'}, {PT_SAND, 'S'}, {PT_DMND, 'D'}};
    auto row = [&] { return field.Picture(x0, y0, x0 + 13, y0, chars); };

    const char *pushed[] = {"PPPSSSS       \n", "PPPPSSSS      \n", "PPPPPSSSS     \n"};
    for (const char *expected : pushed)
    {
        SparkAfresh(field, spark.x, spark.y, PT_PSCN);
        field.Step(8);
        EXPECT_EQ(row(), expected);
    }
    EXPECT_EQ(field.LifeAlong(x0, y0, x0 + 4, y0), (std::vector<int>{0, 0, 1, 1, 1}));

    const char *pulled[] = {"PPPPSSSS      \n", "PPPSSSS       \n"};
    for (const char *expected : pulled)
    {
        SparkAfresh(field, spark.x, spark.y, PT_NSCN);
        field.Step(8);
        EXPECT_EQ(row(), expected);
    }
    EXPECT_EQ(field.Count(PT_SAND), 4);
}

// An arm that already reaches the field's edge: the walk along the piston leaves the field there and the
// piston does nothing in that direction, on every side (the top edge included), pushing or pulling.
TEST_F(FieldArtTest, PistonWhoseArmReachesTheFieldEdgeStopsThere)
{
    struct Case
    {
        const char *edge;
        int ax, ay, dx, dy; // the sparked base cell and the direction toward the edge
    };
    const Case cases[] = {
        {"top", 300, 6, 0, -1},
        {"bottom", 300, YRES - 7, 0, 1},
        {"left", 6, 200, -1, 0},
        {"right", XRES - 7, 200, 1, 0},
    };
    for (const Case &c : cases)
        for (int conductor : {PT_PSCN, PT_NSCN})
        {
            SCOPED_TRACE(std::string(c.edge) + (conductor == PT_PSCN ? " push" : " pull"));
            FieldArt f;
            const int a = f.Put(c.ax, c.ay, PT_PSTN);
            f.Put(c.ax + c.dx, c.ay + c.dy, PT_PSTN);
            int arm = 0;
            for (int k = 2; Simulation::InField(c.ax + k * c.dx, c.ay + k * c.dy); k++, arm++)
                f.Put(c.ax + k * c.dx, c.ay + k * c.dy, Glyph(PT_PSTN).Life(1));
            // The spark sits across the direction, so no other direction of this cell is a piston.
            f.Put(c.ax + c.dy, c.ay + c.dx, ActingSpark(conductor));

            EXPECT_EQ(RunUpdate(f, a), 0);
            EXPECT_EQ(f.Count(PT_PSTN), arm + 2);
            ExpectFieldConsistent(f.Sim());
        }
}

// One turn of the sparked base cell A of a piston pointing right, for the cases the strength, the block
// type and the trigger rules decide.
TEST(PistonTrigger, StrengthBlockTypeAndSparkRules)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> art; // A sparked base, B base, s the spark
        Glyph spark;
        int tmp, ctype;
        const char *after; // the row of A after the turn
    };
    const Case cases[] = {
        {"PSCN spark extends", {"ABSS  ", "s     "}, ActingSpark(PT_PSCN), 0, 0, "PPPSS \n"},
        {"spark of life 2 does nothing", {"ABSS  ", "s     "}, ActingSpark(PT_PSCN).Life(2), 0, 0, "PPSS  \n"},
        {"diagonal spark does nothing", {" ABSS ", "s     "}, ActingSpark(PT_PSCN), 0, 0, " PPSS \n"},
        {"spark two cells away extends", {"ABSS  ", "      ", "s     "}, ActingSpark(PT_PSCN), 0, 0, "PPPSS \n"},
        {"strength 3 against four particles", {"ABSSSS  ", "s       "}, ActingSpark(PT_PSCN), 3, 0,
         "PPSSSS  \n"},
        {"strength 4 against four particles", {"ABSSSS  ", "s       "}, ActingSpark(PT_PSCN), 4, 0,
         "PPPSSSS \n"},
        {"block type with room before it", {"ABS W ", "s     "}, ActingSpark(PT_PSCN), 0, PT_WATR, "PPPSW \n"},
        {"block type without room", {"ABSW  ", "s     "}, ActingSpark(PT_PSCN), 0, PT_WATR, "PPSW  \n"},
        {"retract without an arm does nothing", {"ABSS  ", "s     "}, ActingSpark(PT_NSCN), 0, 0, "PPSS  \n"},
    };
    const std::map<int, char> chars{{PT_PSTN, 'P'}, {PT_DMND, 'S'}, {PT_WATR, 'W'}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        FieldArt f;
        f.Draw(200, 200, c.art,
               {{'A', Glyph(PT_PSTN).Tmp(c.tmp).Ctype(c.ctype)}, {'B', PT_PSTN}, {'S', PT_DMND}, {'W', PT_WATR},
                {'s', c.spark}});
        RunUpdate(f, IndexOf(f, 'A'));
        const int w = int(c.art[0].size());
        EXPECT_EQ(f.Picture(200, 200, 200 + w - 1, 200, chars), c.after);
        ExpectFieldConsistent(f.Sim());
    }
}

// Every base cell adds floor((temp - 268.15) / 10) to the distance: a three-cell piston at 283.15 K moves
// two cells, and one whose sparked cell is at 303.15 K moves four.
TEST(PistonTrigger, DistanceFollowsTheBaseTemperature)
{
    for (float temp : {283.15f, 303.15f})
    {
        FieldArt f;
        f.Draw(200, 200, {"ABBS     ", "s        "},
               {{'A', Glyph(PT_PSTN).Temp(temp)}, {'B', PT_PSTN}, {'S', PT_DMND}, {'s', ActingSpark(PT_PSCN)}});
        RunUpdate(f, IndexOf(f, 'A'));
        const int moved = temp > 300.0f ? 4 : 2;
        EXPECT_EQ(f.TypeAt(203 + moved, 200), PT_DMND) << temp;
        EXPECT_EQ(f.CountIn(PT_PSTN, 203, 200, 210, 200), moved) << temp;
    }
}

// A vertical frame of 20 cells in front of a piston pointing right, one METL in front of each frame cell:
// hit in its middle, all 20 columns move one cell; with a block in front of one column, none moves.
TEST(PistonFrame, WholeFrameMovesOnlyWhenEveryColumnHasRoom)
{
    for (bool blocked : {false, true})
    {
        SCOPED_TRACE(blocked ? "one column blocked" : "room everywhere");
        FieldArt f;
        const int fx = 203, top = 190, headY = 200;
        for (int y = top; y < top + 20; y++)
        {
            f.Put(fx, y, PT_FRME);
            f.Put(fx + 1, y, PT_METL);
        }
        if (blocked)
            f.Put(fx + 2, top + 3, PT_DMND);
        const int a = f.Put(201, headY, Glyph(PT_PSTN).Ctype(PT_DMND));
        f.Put(202, headY, PT_PSTN);
        f.Put(201, headY + 1, ActingSpark(PT_PSCN));

        RunUpdate(f, a);
        const int shift = blocked ? 0 : 1;
        EXPECT_EQ(f.CountIn(PT_FRME, fx + shift, top, fx + shift, top + 19), 20);
        EXPECT_EQ(f.CountIn(PT_METL, fx + 1 + shift, top, fx + 1 + shift, top + 19), 20);
        EXPECT_EQ(f.TypeAt(fx, headY), blocked ? PT_FRME : PT_PSTN);
        ExpectFieldConsistent(f.Sim());
    }
}

// A retracting frame drags what stands in front of it when its tmp is 0 and leaves it when tmp is 1;
// the arm cell behind it goes either way.
TEST(PistonFrame, RetractingFrameDragsOnlyWhenSticky)
{
    for (int frameTmp : {0, 1})
    {
        SCOPED_TRACE(frameTmp);
        FieldArt f;
        f.Draw(200, 200, {"ABaFM ", "s     "},
               {{'A', PT_PSTN}, {'B', PT_PSTN}, {'a', Glyph(PT_PSTN).Life(1)}, {'F', Glyph(PT_FRME).Tmp(frameTmp)},
                {'M', PT_METL}, {'s', ActingSpark(PT_NSCN)}});
        RunUpdate(f, IndexOf(f, 'A'));
        EXPECT_EQ(f.TypesAlong(200, 200, 205, 200),
                  frameTmp ? (std::vector<int>{PT_PSTN, PT_PSTN, PT_FRME, 0, PT_METL, 0})
                           : (std::vector<int>{PT_PSTN, PT_PSTN, PT_FRME, PT_METL, 0, 0}));
        ExpectFieldConsistent(f.Sim());
    }
}

// Retracting through a plain particle pulls the whole chain in front of the head back with the arm.
TEST(PistonTrigger, RetractPullsTheChainInFront)
{
    FieldArt f;
    f.Draw(200, 200, {"ABaaMMM M", "s        "},
           {{'A', PT_PSTN}, {'B', PT_PSTN}, {'a', Glyph(PT_PSTN).Life(1)}, {'M', PT_METL},
            {'s', ActingSpark(PT_METL)}});
    RunUpdate(f, IndexOf(f, 'A'));
    EXPECT_EQ(f.TypesAlong(200, 200, 208, 200),
              (std::vector<int>{PT_PSTN, PT_PSTN, PT_PSTN, PT_METL, PT_METL, PT_METL, 0, 0, PT_METL}));
    ExpectFieldConsistent(f.Sim());
}
