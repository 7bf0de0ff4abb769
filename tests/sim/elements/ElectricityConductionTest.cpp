// Which neighbours a spark passes into, switches or heats.
#include "sim/SimulationInternals.h"
#include "sim/elements/ElectricityTestSupport.h"
#include "sim/elements/Element_SPRK.h"

// Each row gets its own field and a single update of the spark, so a receiver can have been
// sparked by this sender alone.
TEST(SparkConduction, PairRules)
{
    struct Case
    {
        int sender;
        // Matters for a sender that cools before it conducts: an NTCT at 380 K drops by 2.5 to
        // 377.5 and passes, while one at 375.5 K lands on 373 and does not.
        float senderTemp;
        int receiver;
        float receiverTemp;
        bool passes;
        int dx = 1, dy = 0;
        // Life 2 by default, the value at which both metal and water accept a spark. At life 3
        // water refuses, and at life 4 even metal does.
        int life = 2;
        // Used by the quartz rows: at 300 K quartz refuses at pressure 8.0 and conducts at 8.5,
        // while at 170 K it needs no pressure.
        float pressure = 0.0f;
    } cases[] = {
        {PT_METL, 295.15f, PT_METL, 295.15f, true},
        {PT_PSCN, 295.15f, PT_NSCN, 295.15f, true},
        {PT_NSCN, 295.15f, PT_PSCN, 295.15f, false},
        {PT_PSCN, 295.15f, PT_PSCN, 295.15f, true},
        {PT_METL, 295.15f, PT_NTCT, 295.15f, false},
        {PT_METL, 295.15f, PT_PTCT, 295.15f, false},
        {PT_METL, 295.15f, PT_INWR, 295.15f, false},
        {PT_PSCN, 295.15f, PT_NTCT, 473.0f, true},
        {PT_PSCN, 295.15f, PT_PTCT, 473.0f, false},
        {PT_PSCN, 295.15f, PT_PTCT, 300.0f, true},
        {PT_PSCN, 295.15f, PT_NTCT, 373.0f, false}, // strict in both directions
        {PT_PSCN, 295.15f, PT_PTCT, 373.0f, false},
        {PT_NSCN, 295.15f, PT_NTCT, 295.15f, true},
        {PT_NTCT, 380.0f, PT_NSCN, 295.15f, true},
        {PT_NTCT, 375.5f, PT_NSCN, 295.15f, false}, // cooled to exactly 373 before it conducts
        {PT_NTCT, 295.15f, PT_PSCN, 295.15f, true},
        {PT_NTCT, 400.0f, PT_METL, 295.15f, false},
        {PT_PTCT, 300.0f, PT_NSCN, 295.15f, true},
        {PT_INWR, 295.15f, PT_PSCN, 295.15f, true},
        {PT_INWR, 295.15f, PT_NSCN, 295.15f, true},
        {PT_INWR, 295.15f, PT_INWR, 295.15f, true},
        {PT_INWR, 295.15f, PT_METL, 295.15f, false},
        {PT_PSCN, 295.15f, PT_INWR, 295.15f, true},
        {PT_INST, 295.15f, PT_NSCN, 295.15f, true},
        {PT_INST, 295.15f, PT_METL, 295.15f, false},
        {PT_INST, 295.15f, PT_INST, 295.15f, false},
        {PT_ETRD, 295.15f, PT_METL, 295.15f, true},
        {PT_ETRD, 295.15f, PT_TESC, 295.15f, false},
        {PT_SWCH, 295.15f, PT_METL, 295.15f, true},
        {PT_SWCH, 295.15f, PT_PSCN, 295.15f, false},
        {PT_SWCH, 295.15f, PT_METL, 295.15f, true, 2, 2}, // a switch reaches the corners
        {PT_METL, 295.15f, PT_METL, 295.15f, false, 2, 2},
        {PT_METL, 295.15f, PT_METL, 295.15f, true, 2, 1},
        {PT_METL, 295.15f, PT_WATR, 295.15f, true},
        {PT_METL, 295.15f, PT_WATR, 295.15f, false, 1, 0, 3}, // water takes only life 2 and 1
        {PT_METL, 295.15f, PT_METL, 295.15f, false, 1, 0, 4},
        {PT_METL, 295.15f, PT_QRTZ, 300.0f, false, 1, 0, 2, 8.0f},
        {PT_METL, 295.15f, PT_QRTZ, 300.0f, true, 1, 0, 2, 8.5f},
        {PT_METL, 295.15f, PT_QRTZ, 170.0f, true},
        {PT_TESC, 295.15f, PT_QRTZ, 170.0f, false},
        {PT_METL, 295.15f, PT_DMND, 295.15f, false},
        {0, 295.15f, PT_METL, 295.15f, true},    // a spark of no conductor still conducts
        {9999, 295.15f, PT_METL, 295.15f, true}, // nor does a wild one index anything
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        // Pressure is kept per cell of CELL pixels, so the position is divided down. It must be
        // set before the update that reads it.
        field.Sim().pressure[100 / CELL][100 / CELL] = c.pressure;
        int i = PutSpark(field, 100, 100, c.sender, c.life, c.senderTemp);
        int n = field.Put(100 + c.dx, 100 + c.dy, Glyph(c.receiver).Temp(c.receiverTemp));
        EXPECT_EQ(RunUpdate(field, i), 0);
        const Particle &r = field.Sim().parts[n];
        EXPECT_EQ(r.type == PT_SPRK, c.passes) << c.sender << " -> " << c.receiver << " at (" << c.dx << ", "
                                                << c.dy << ")";
        // A new spark remembers its conductor in ctype, so that it can turn back into it, and
        // starts at life 4, or 6 on water.
        if (c.passes)
        {
            EXPECT_EQ(r.ctype, c.receiver);
            EXPECT_EQ(r.life, c.receiver == PT_WATR ? 6 : 4);
        }
        // Metal passes no spark to these three but heats them to 473 K. By the rows above, that
        // temperature lets an NTCT take a spark from PSCN and makes a PTCT refuse it.
        if (c.sender == PT_METL && (c.receiver == PT_NTCT || c.receiver == PT_PTCT || c.receiver == PT_INWR))
        {
            EXPECT_FLOAT_EQ(r.temp, 473.0f);
        }
        ExpectFieldConsistent(field.Sim());
    }
}

TEST(SparkConduction, InsulatorAtTheMidpoint)
{
    // The midpoint is taken from field positions, not from offsets. For (1, -1) it is (201 / 2,
    // 199 / 2) = (100, 99), the pixel above the spark. For (1, 1) it is the spark's own pixel and
    // for (-1, -1) the receiver's, so an insulator beside those diagonals blocks nothing.
    struct Case
    {
        int dx, dy;   // the METL
        int ix, iy;   // the INSL
        bool blocked;
    } cases[] = {
        {2, 0, 1, 0, true},   {0, 2, 0, 1, true},   {2, 1, 1, 0, true},
        {1, -1, 0, -1, true}, {-1, 1, -1, 0, true}, // the midpoint is truncated toward zero
        {1, 1, 1, 0, false},  {1, 1, 0, 1, false},  {-1, -1, -1, 0, false}, {-1, -1, 0, -1, false},
        {1, 0, 0, 1, false},  {2, 0, 0, 1, false},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        int i = PutSpark(field, 100, 100, PT_METL, 3);
        int n = field.Put(100 + c.dx, 100 + c.dy, PT_METL);
        // The insulator goes in before the update, since the path is tested at the moment the
        // spark tries to pass.
        field.Put(100 + c.ix, 100 + c.iy, PT_INSL);
        RunUpdate(field, i);
        // The receiver is metal at a distance it can otherwise be sparked from, so staying
        // unsparked can be put down to the insulator.
        EXPECT_EQ(field.Sim().parts[n].type != PT_SPRK, c.blocked)
            << "METL at (" << c.dx << ", " << c.dy << "), INSL at (" << c.ix << ", " << c.iy << ")";
    }
}

TEST_F(FieldArtTest, MetlSparkReachesTheSquareButItsCorners)
{
    // The middle is left blank for the spark that is put there next.
    field.Draw(98, 98, {"MMMMM", "MMMMM", "MM MM", "MMMMM", "MMMMM"}, {{'M', PT_METL}});
    int i = PutSpark(field, 100, 100, PT_METL, 3);
    RunUpdate(field, i);
    // 25 pixels less the 4 corners. The neighbours hold fresh sparks that have not run their own
    // update, so none has passed it further.
    EXPECT_EQ(field.CountIn(PT_SPRK, 98, 98, 102, 102), 21); // itself and 20 neighbours
    for (auto [x, y] : {std::pair{98, 98}, {102, 98}, {98, 102}, {102, 102}})
        EXPECT_EQ(field.TypeAt(x, y), PT_METL);
    // Taking a spark warms the metal by 10 K: 295.15 + 10.
    EXPECT_FLOAT_EQ(field.TempAt(99, 100), 305.15f);
    // A spark at life 2 leaves them alone... and at life 4 too.
    FieldArt other;
    other.Draw(98, 100, {"MM MM"}, {{'M', PT_METL}});
    int j = PutSpark(other, 100, 100, PT_METL, 4);
    RunUpdate(other, j);
    // The one spark counted is the sender itself.
    EXPECT_EQ(other.Count(PT_SPRK), 1);
}

TEST_F(FieldArtTest, PSiliconFloodsInstantConductorMetalDoesNot)
{
    // The two rows are 5 pixels apart, beyond the two-pixel reach of a spark, so neither row can
    // light the other.
    field.Draw(100, 100, {"P" + std::string(20, 'I'), "", "", "", "", "M" + std::string(20, 'I')},
               {{'P', PT_PSCN}, {'I', PT_INST}, {'M', PT_METL}});
    Spark(field, 100, 100);
    Spark(field, 100, 105);
    // A single frame must be enough for all 20 pixels: instant conductor is filled in one go, not
    // at the pace of a wire.
    field.Step(1);
    EXPECT_EQ(field.CountIn(PT_SPRK, 101, 100, 120, 100), 20);
    EXPECT_EQ(field.CountIn(PT_INST, 101, 105, 120, 105), 20);
}

TEST_F(FieldArtTest, PoweredPipeIsTriggeredAtLifeThreeOnly)
{
    field.Put(101, 100, PT_PPIP);
    field.Put(111, 100, PT_PPIP);
    // The two sparks differ in life alone and their pipes are 10 pixels apart, so life 3 must be
    // what triggers the first.
    int a = PutSpark(field, 100, 100, PT_PSCN, 3);
    int b = PutSpark(field, 110, 100, PT_PSCN, 2);
    RunUpdate(field, a);
    RunUpdate(field, b);
    // The same mark that the flood sets for a PSCN source.
    EXPECT_TRUE(unsigned(field.TmpAt(101, 100)) & 0x80000000u);
    EXPECT_EQ(field.TmpAt(111, 100), 0);
    int c = PutSpark(field, 120, 100, PT_METL, 3);
    field.Put(121, 100, PT_PPIP);
    RunUpdate(field, c);
    EXPECT_EQ(field.TmpAt(121, 100), 0); // METL switches no pipe
}

TEST_F(FieldArtTest, EmpIsTriggeredOncePerParticle)
{
    Simulation &sim = field.Sim();
    field.Put(100, 100, PT_EMP);
    // All three sparks touch the same EMP and are updated in turn. The first trigger sets its life
    // to 220, and the other two must then leave it alone.
    std::vector<int> sparks = {PutSpark(field, 99, 100, PT_METL, 3), PutSpark(field, 101, 100, PT_METL, 3),
                               PutSpark(field, 100, 101, PT_METL, 3)};
    for (int s : sparks)
        RunUpdate(field, s);
    EXPECT_EQ(sim.Internals().empTriggers, 1);
    // Each trigger adds 3 to the flash, so one gives 3 and the three separate EMPs below give 9.
    EXPECT_EQ(sim.empFlash, 3);
    EXPECT_EQ(field.LifeAt(100, 100), 220);

    FieldArt three;
    for (int k = 0; k < 3; k++)
    {
        // Spaced 10 pixels apart so that each EMP is in reach of its own spark alone.
        three.Put(100 + 10 * k, 100, PT_EMP);
        RunUpdate(three, PutSpark(three, 101 + 10 * k, 100, PT_PSCN, 2));
    }
    EXPECT_EQ(three.Sim().Internals().empTriggers, 3);
    EXPECT_EQ(three.Sim().empFlash, 9);
}

TEST_F(FieldArtTest, ElectrodeHandsItsSparkOverAtLifeFive)
{
    // Life 5 is a special moment for an electrode: metal at life 4 still passes nothing, yet here
    // the spark is handed over and the electrode returns to rest at once.
    int i = PutSpark(field, 100, 100, PT_ETRD, 5);
    // The right-hand metal is created first, so its losing to the left one shows that position
    // decides, not creation order.
    field.Put(101, 100, PT_METL);
    field.Put(99, 100, PT_METL);
    RunUpdate(field, i);
    EXPECT_EQ(field.TypeAt(100, 100), PT_ETRD);
    EXPECT_EQ(field.LifeAt(100, 100), 20);
    EXPECT_EQ(field.CtypeAt(100, 100), 0);
    // The first receiver in scan order takes it; resting at 20, the electrode passes nothing more.
    EXPECT_EQ(field.TypeAt(99, 100), PT_SPRK);
    EXPECT_EQ(field.LifeAt(99, 100), 4);
    EXPECT_EQ(field.TypeAt(101, 100), PT_METL);
    ExpectFieldConsistent(field.Sim());
}

TEST_F(FieldArtTest, NSiliconTurnsASparkedSwitchBack)
{
    // A sparked switch has type SPRK and keeps SWCH in ctype. The n-silicon must undo both,
    // restoring the type and clearing ctype.
    int sw = PutSpark(field, 101, 100, PT_SWCH, 3);
    int i = PutSpark(field, 100, 100, PT_NSCN, 3);
    RunUpdate(field, i);
    EXPECT_EQ(field.Sim().parts[sw].type, PT_SWCH);
    EXPECT_EQ(field.Sim().parts[sw].ctype, 0);
    // Just below the 10 that a switched-on one holds, so the switch is on its way to off.
    EXPECT_EQ(field.Sim().parts[sw].life, 9);
}
