// Trail heads: they steer round what lies ahead, leave trails that fade, and crash when boxed in.
#include <gtest/gtest.h>
#include "sim/elements/TronTestSupport.h"

namespace
{
using TronTest = TronFixture;

TEST_F(TronTest, AHeadTurnsBeforeAWallInsteadOfRunningIntoIt)
{
    // A wall two cells wide across the head's path.
    sim.CreateWallBox(140, 40, 147, 160, WL_WALL);
    Head(100, 100, Right);
    field.Step(60);
    const Particle *head = FindHead();
    ASSERT_NE(head, nullptr);
    EXPECT_LT(head->x, 140.0f);
    EXPECT_TRUE(Direction(head) == Up || Direction(head) == Down || Direction(head) == Left);
    EXPECT_EQ(field.CountIn(PT_TRON, 140, 0, XRES - 1, YRES - 1), 0);
    EXPECT_EQ(field.Count(PT_TRON), 5); // the head and a trail of four
}

TEST_F(TronTest, ABoxedInHeadCrashesKeepsItsColourAndFades)
{
    field.Draw(200, 200, {" D ", "D D", " D "}, {{'D', PT_DMND}});
    const int i = Head(201, 201, Up, 4, 8);
    field.Step(1);
    EXPECT_EQ(sim.parts[i].tmp & (Element_TRON::Head | Element_TRON::Crashed), Element_TRON::Crashed);
    EXPECT_EQ(sim.parts[i].tmp >> Element_TRON::HueShift & 31, 8);
    EXPECT_EQ(field.Count(PT_TRON), 1);
    field.Step(5);
    EXPECT_EQ(field.Count(PT_TRON), 0);
}

TEST_F(TronTest, TwoHeadsEachMoveOncePerFrameWhateverTheirIndices)
{
    // The second head's trail frees slots below the first head's index, so both orders happen.
    Head(100, 100, Right, 3, 5, Element_TRON::Steady);
    Head(100, 150, Right, 3, 5, Element_TRON::Steady);
    for (int frame = 1; frame <= 30; frame++)
    {
        field.Step(1);
        EXPECT_EQ(field.TypeAt(100 + frame, 100), PT_TRON);
        EXPECT_EQ(field.TypeAt(100 + frame, 150), PT_TRON);
        EXPECT_EQ(field.TypeAt(101 + frame, 100), 0);
        EXPECT_EQ(field.TypeAt(101 + frame, 150), 0);
    }
}

TEST_F(TronTest, ALengthOfZeroNeverLooksAhead)
{
    field.Draw(120, 100, {"D"}, {{'D', PT_DMND}});
    const int i = Head(100, 100, Right, 0, 0, Element_TRON::Steady);
    EXPECT_EQ(Element_TRON::MeasureRoom(&sim, 100, 100, Right, i, 0), 0);
    field.Step(20);
    // Straight on into the diamond: the last head crashed right in front of it; a trail of length 0 is
    // gone at once.
    EXPECT_EQ(field.Count(PT_TRON), 1);
    EXPECT_EQ(field.TypeAt(119, 100), PT_TRON);
    EXPECT_TRUE(field.TmpAt(119, 100) & Element_TRON::Crashed);
    field.Step(1);
    EXPECT_EQ(field.Count(PT_TRON), 0);
}

TEST_F(TronTest, RoomAheadCountsTheRunAndItsSides)
{
    struct Case
    {
        const char *what;
        int wallX; // a diamond column this many pixels ahead of the head, 0 for none
        int length;
        int room;
    } cases[] = {
        {"open field, length 4", 0, 4, 10}, // 1 + 2 + 2, 1 + 1 + 1, 1, 1
        {"blocked right ahead", 1, 4, 0},
        {"blocked two ahead", 2, 4, 5},      // the free pixel and its sides already reach 4
        {"length 1", 0, 1, 1},
        {"negative length", 0, -3, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        FieldArt f;
        Simulation &s = f.Sim();
        if (c.wallX)
            f.Run(300 + c.wallX, 190, 300 + c.wallX, 210, PT_DMND);
        EXPECT_EQ(Element_TRON::MeasureRoom(&s, 300, 200, Right, -1, c.length), c.room);
    }
    // Near the edge of the field the room ends at the border band.
    EXPECT_EQ(Element_TRON::MeasureRoom(&sim, 6, 200, Left, -1, 4), 5);
}

TEST_F(TronTest, AWallTwoPixelsAheadDoesNotYetTurnTheHead)
{
    field.Run(102, 90, 102, 110, PT_DMND);
    const int i = Head(100, 100, Right, 4, 5, Element_TRON::Steady);
    field.Step(1);
    EXPECT_EQ(sim.parts[i].tmp & Element_TRON::Head, 0);
    EXPECT_EQ(field.TypeAt(101, 100), PT_TRON);
    EXPECT_EQ(Direction(field.PartAt(101, 100)), Right);
    field.Step(1);
    // Now blocked right ahead: a steady head takes the clockwise turn on a tie.
    EXPECT_EQ(Direction(FindHead()), Down);
}

TEST_F(TronTest, FadingSegmentsCountAsFreeWhenGoneInTime)
{
    struct Case
    {
        int type;
        int life, tmp2;
        int frames;
        bool free;
    } cases[] = {
        {PT_TRON, 3, 0, 4, true},  {PT_TRON, 3, 0, 3, false}, {PT_DMND, 0, 0, 100, false},
        {PT_SWCH, 10, 0, 0, true}, {PT_SWCH, 9, 0, 0, false}, {PT_INVIS, 0, 1, 0, true},
        {PT_INVIS, 0, 0, 0, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " life " << c.life << " frames " << c.frames);
        FieldArt f;
        Simulation &s = f.Sim();
        int k = f.Put(200, 200, c.type);
        ASSERT_GE(k, 0);
        s.parts[k].life = c.life;
        s.parts[k].tmp2 = c.tmp2;
        EXPECT_EQ(Element_TRON::CanMove(&s, s.pmap[200][200], c.frames), c.free);
    }
    EXPECT_TRUE(Element_TRON::CanMove(&sim, 0, 0));
}
}
