// Switches and powered devices: their on/off states and how a state spreads.
#include "sim/elements/ElectricityTestSupport.h"

// These tests set up switches, powered devices and liquid crystal in a chosen state, run one
// update by hand and read the state back. For the switches and the powered void the state lives in
// life: 10 is on, 0 is off, 1 to 9 is counting down to off, and a switch at 11 to 14 is still
// coming on. Neighbours and sparks up to two pixels away can change that state, so the order in
// which particles are updated matters. Only the test of spreading charge runs whole frames through
// Step.
TEST_F(FieldArtTest, SwitchSettlesOnFromFourteenAndStays)
{
    int i = field.Put(100, 100, Glyph(PT_SWCH).Life(14));
    std::vector<int> lives;
    for (int k = 0; k < 6; k++)
    {
        RunUpdate(field, i);
        lives.push_back(field.LifeAt(100, 100));
    }
    EXPECT_EQ(lives, (std::vector<int>{13, 12, 11, 10, 10, 10}));
}

TEST_F(FieldArtTest, SwitchingOffSwitchIgnoresNeighboursAndSparks)
{
    field.Draw(100, 100, {"AB", "C"}, {{'A', Glyph(PT_SWCH).Life(5)}, {'B', Glyph(PT_SWCH).Life(10)}, {'C', PT_METL}});
    // The metal below carries a live spark and B beside it is fully on, yet the countdown of A
    // simply goes from 5 to 4.
    Spark(field, 100, 101);
    RunUpdate(field, field.IndexAt(100, 100));
    EXPECT_EQ(field.TypeAt(100, 100), PT_SWCH);
    EXPECT_EQ(field.LifeAt(100, 100), 4);
}

TEST(Switch, SparkRules)
{
    // Only a switch at exactly 10 conducts: 9 is already going off and 14 is not yet on. Sparks of
    // P- and N-silicon are never passed on, even by a switch at 10.
    struct Case
    {
        int life;
        int sparkCtype;
        bool becomesSpark;
    } cases[] = {{10, PT_METL, true}, {10, PT_PSCN, false}, {10, PT_NSCN, false}, {0, PT_METL, false}, {9, PT_METL, false},
                 {14, PT_METL, false}}; // still switching on
    for (const Case &c : cases)
    {
        FieldArt field;
        int i = field.Put(100, 100, Glyph(PT_SWCH).Life(c.life));
        // The spark sits two columns and one row away, so the case also covers reach beyond the
        // directly touching pixels.
        PutSpark(field, 102, 101, c.sparkCtype, 2);
        RunUpdate(field, i);
        const Particle &p = field.Sim().parts[i];
        EXPECT_EQ(p.type == PT_SPRK, c.becomesSpark) << "life " << c.life << ", spark of " << c.sparkCtype;
        if (c.becomesSpark)
        {
            EXPECT_EQ(p.ctype, PT_SWCH);
            EXPECT_EQ(p.life, 4);
        }
        ExpectFieldConsistent(field.Sim());
    }
}

TEST(Switch, StateSpreadsUnlessAnInsulatorSitsBetween)
{
    // Being on next to a neighbour that is going off starts the countdown at 9, whatever the
    // neighbour has left. A switch that is off ignores such a neighbour, so off does not bounce
    // back.
    struct Case
    {
        int own, neighbour;
        bool insulated;
        int after;
    } cases[] = {
        {0, 12, false, 12}, // takes the neighbour's countdown as it is
        {0, 10, true, 0},   {10, 5, false, 9}, {10, 5, true, 10}, {0, 5, false, 0},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        int i = field.Put(100, 100, Glyph(PT_SWCH).Life(c.own));
        field.Put(102, 100, Glyph(PT_SWCH).Life(c.neighbour));
        // The insulator takes the pixel midway between the two switches at 100 and 102.
        if (c.insulated)
            field.Put(101, 100, PT_INSL);
        RunUpdate(field, i);
        EXPECT_EQ(field.LifeAt(100, 100), c.after) << c.own << " next to " << c.neighbour;
    }
}

TEST_F(FieldArtTest, CrossedActiveRaysToggleASwitch)
{
    field.Draw(100, 100, {"   ", " S ", "   "}, {{'S', Glyph(PT_SWCH).Life(10)}});
    // One ray lies above the switch and the other to its right, so a vertical and a horizontal
    // beam meet at it.
    for (auto [x, y] : {std::pair{101, 100}, {102, 101}})
        field.Put(x, y, Glyph(PT_BRAY).Tmp(2));
    int i = field.IndexAt(101, 101);
    RunUpdate(field, i);
    EXPECT_EQ(field.LifeAt(101, 101), 9);
    // With the same two rays in place, a switch that is not on is sent to 14, the start of coming
    // on, instead of to 9.
    field.Sim().parts[i].life = 3;
    RunUpdate(field, i);
    EXPECT_EQ(field.LifeAt(101, 101), 14);
}

TEST_F(FieldArtTest, HeatSwitchSpreadsAndReadsSensorFilters)
{
    field.Draw(100, 100, {"HOX"}, {{'H', Glyph(PT_HSWC).Life(10).Tmp(1)}, {'O', PT_HSWC}, {'X', Glyph(PT_HSWC).Life(5)}});
    int h = field.IndexAt(100, 100);
    // One update does both things: it writes the neighbour that is off and changes its own life.
    RunUpdate(field, h);
    EXPECT_EQ(field.LifeAt(101, 100), 10); // switched on
    EXPECT_EQ(field.LifeAt(100, 100), 9);  // and itself switching off from the neighbour at 5

    struct Case
    {
        // The filter's value is 0x10000000 plus the temperature, so an offset of 300 sets 300
        // degrees. A value below that base, or an offset of 100000 or more, leaves the switch at
        // 295.15, while 99999 is still accepted.
        unsigned ctype;
        float temp;
    } cases[] = {{0x10000000u + 300u, 300.0f}, {0x0FFFFFFFu, 295.15f}, {0x10000000u + 100000u, 295.15f},
                 {0x10000000u + 99999u, 99999.0f}};
    for (const Case &c : cases)
    {
        FieldArt f;
        int i = f.Put(100, 100, Glyph(PT_HSWC).Life(10).Tmp(1));
        f.Put(101, 101, Glyph(PT_FILT).Ctype(int(c.ctype)));
        RunUpdate(f, i);
        EXPECT_FLOAT_EQ(f.TempAt(100, 100), c.temp) << std::hex << c.ctype;
    }
}

TEST_F(FieldArtTest, PoweredVoidFollowsSparksAndNeighbours)
{
    int i = field.Put(100, 100, PT_PVOD);
    int s = PutSpark(field, 102, 100, PT_NSCN, 2);
    RunUpdate(field, i);
    EXPECT_EQ(field.LifeAt(100, 100), 9); // also when it was off
    // The N-silicon spark has to go first, or it would put the life back to 9 on every update and
    // the countdown would never reach 0.
    field.Sim().KillPart(s);
    for (int k = 0; k < 9; k++)
        RunUpdate(field, i);
    EXPECT_EQ(field.LifeAt(100, 100), 0);
    PutSpark(field, 102, 100, PT_PSCN, 3);
    // This second void is four pixels from the spark but two from the first void, so it takes its
    // 10 from the void. The first one must therefore be updated before it.
    int n = field.Put(98, 100, PT_PVOD);
    RunUpdate(field, i);
    EXPECT_EQ(field.LifeAt(100, 100), 10);
    RunUpdate(field, n);
    EXPECT_EQ(field.LifeAt(98, 100), 10);
}

TEST(Invisible, PressureThreshold)
{
    struct Case
    {
        int tmp;
        float pressure;
        // The pressure must exceed the limit in either direction: with tmp 0 the limit is 4, so
        // 4.0 gives 0 and both 4.5 and -4.5 give 1. With tmp 10, 10.0 is not enough and 10.5 is.
        int tmp2;
    } cases[] = {{0, 4.5f, 1}, {0, 4.0f, 0}, {0, -4.5f, 1}, {-3, 4.5f, 1}, {10, 9.0f, 0}, {10, 10.0f, 0},
                 {10, 10.5f, 1}, {10, -10.5f, 1}, {0x7FFFFFFF, 200.0f, 0}};
    for (const Case &c : cases)
    {
        FieldArt field;
        // Starting tmp2 at 7 shows that the update writes both results, as a leftover 0 would look
        // like a correct one.
        int i = field.Put(100, 100, Glyph(PT_INVIS).Tmp(c.tmp).Tmp2(7));
        field.Sim().pressure[100 / CELL][100 / CELL] = c.pressure;
        RunUpdate(field, i);
        EXPECT_EQ(field.Tmp2At(100, 100), c.tmp2) << "tmp " << c.tmp << ", pressure " << c.pressure;
    }
}

TEST(LiquidCrystal, ChargeStates)
{
    struct Case
    {
        int tmp, life;
        // State 2 charges by 2 per update up to 10 and then becomes 3; state 1 drains by 2 down to
        // 0 and then becomes 0. So 9 gives 10, not 11, and 1 gives 0, not -1. States 0 and 3 hold
        // still, and an unknown state resets both values.
        int tmpAfter, lifeAfter;
    } cases[] = {{2, 9, 2, 10}, {2, 10, 3, 10}, {1, 1, 1, 0}, {1, 0, 0, 0}, {0, 6, 0, 6}, {3, 10, 3, 10},
                 {7, 5, 0, 0},  {-1, 5, 0, 0},  {2, -100, 2, -98}, {1, 1000000, 1, 999998}};
    for (const Case &c : cases)
    {
        FieldArt field;
        int i = field.Put(100, 100, Glyph(PT_LCRY).Tmp(c.tmp).Life(c.life));
        RunUpdate(field, i);
        EXPECT_EQ(field.TmpAt(100, 100), c.tmpAfter) << "state " << c.tmp << ", life " << c.life;
        EXPECT_EQ(field.LifeAt(100, 100), c.lifeAfter) << "state " << c.tmp << ", life " << c.life;
    }
}

TEST_F(FieldArtTest, LiquidCrystalChargesFromPSiliconAndSpreads)
{
    field.Draw(100, 100, {"PLL"}, {{'P', PT_PSCN}, {'L', PT_LCRY}});
    Spark(field, 100, 100);
    field.Step(1);
    EXPECT_EQ(field.TmpAt(101, 100), 2);
    // At 2 per frame, life needs five frames to climb from 0 to 10 and one more to enter state 3,
    // so eight frames are enough.
    field.Step(8);
    EXPECT_EQ(field.TmpAt(101, 100), 3);
    EXPECT_EQ(field.LifeAt(101, 100), 10);
    EXPECT_EQ(field.TmpAt(102, 100), 3); // charged by its neighbour
    EXPECT_EQ(field.Tmp2At(102, 100), 10);
}
