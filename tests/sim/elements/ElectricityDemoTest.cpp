// What a user sees of electricity: pulses along wires, diodes, insulation, switches, arcs and sparks that
// light fuel.
#include "sim/elements/ElectricityTestSupport.h"

namespace
{
bool EverBecomes(FieldArt &field, int limit, int x, int y, int type)
{
    return field.StepUntil(limit, [&] { return field.TypeAt(x, y) == type; }) > 0;
}
}

TEST_F(FieldArtTest, PulseRunsAlongAWireAndTheWireRests)
{
    // A spark at the left end of a 60-pixel wire. Each frame the front advances two pixels (a spark at
    // life 3 reaches two pixels ahead), so the far end is sparked in frame 30; every pixel then carries the
    // spark for four frames and rests four more.
    field.Draw(100, 100, {"S" + std::string(59, '#')}, {{'S', PT_SPRK}, {'#', PT_METL}});
    EXPECT_EQ(field.StepUntil(100, [&] { return field.TypeAt(159, 100) == PT_SPRK; }), 30);
    field.Step(7);
    EXPECT_EQ(field.LifeAt(159, 100), 1);
    field.Step(1);
    EXPECT_EQ(field.TypesAlong(100, 100, 159, 100), std::vector<int>(60, PT_METL));
    EXPECT_EQ(field.LifeAlong(100, 100, 159, 100), std::vector<int>(60, 0));
    EXPECT_EQ(field.CtypeAlong(100, 100, 159, 100), std::vector<int>(60, 0));
    // Sparked once each: 10 K warmer.
    EXPECT_NEAR(field.TempAt(130, 100), 305.15f, 0.5f);
}

TEST_F(FieldArtTest, SiliconDiodeConductsOneWayOnly)
{
    field.Draw(100, 100, {"PPPPPNNNNN", "", "", "", "", "", "PPPPPNNNNN"},
               {{'P', PT_PSCN}, {'N', PT_NSCN}});
    Spark(field, 100, 100); // from the p side
    Spark(field, 109, 106); // from the n side
    bool reachedN = false, reachedP = false;
    for (int k = 0; k < 30; k++)
    {
        field.Step(1);
        reachedN |= field.TypeAt(109, 100) == PT_SPRK;
        reachedP |= field.TypeAt(100, 106) == PT_SPRK || field.TypeAt(104, 106) == PT_SPRK;
    }
    EXPECT_TRUE(reachedN);
    EXPECT_FALSE(reachedP);
    EXPECT_EQ(field.TypeAt(105, 106), PT_NSCN); // the n side carried it to the junction
}

TEST_F(FieldArtTest, InsulatorStopsTheSparkStraightAndDiagonally)
{
    field.Draw(100, 100,
               {"MMMMIMMMM",
                "",
                "",
                "M",
                " M",
                "  M",
                "   I",
                "    M",
                "     M"},
               {{'M', PT_METL}, {'I', PT_INSL}});
    Spark(field, 100, 100);
    Spark(field, 100, 103);
    bool straight = false, diagonal = false;
    for (int k = 0; k < 30; k++)
    {
        field.Step(1);
        straight |= field.TypeAt(105, 100) == PT_SPRK || field.TypeAt(108, 100) == PT_SPRK;
        diagonal |= field.TypeAt(104, 107) == PT_SPRK || field.TypeAt(105, 108) == PT_SPRK;
    }
    EXPECT_FALSE(straight);
    EXPECT_FALSE(diagonal);
    EXPECT_EQ(field.TypeAt(104, 100), PT_INSL);
    EXPECT_GT(field.TempAt(103, 100), 300.0f); // the near side did carry it
    EXPECT_GT(field.TempAt(102, 105), 300.0f);
}

TEST_F(FieldArtTest, SwitchBlocksUntilPSiliconSwitchesItOnAndNSiliconOff)
{
    // METL 100..109, SWCH 110..118, METL 119..128; the PSCN reaches the switch's left part, the NSCN its
    // right part, and neither reaches a wire or the other.
    field.Draw(100, 100,
               {"            P",
                "MMMMMMMMMMWWWWWWWWWMMMMMMMMMM",
                "                N"},
               {{'M', PT_METL}, {'W', PT_SWCH}, {'P', PT_PSCN}, {'N', PT_NSCN}});
    const int farX = 128, y = 101;
    const std::vector<int> on(9, 10), off(9, 0);

    Spark(field, 100, y);
    EXPECT_FALSE(EverBecomes(field, 40, farX, y, PT_SPRK)) << "an off switch let the pulse through";

    Spark(field, 112, 100);
    field.Step(10);
    EXPECT_EQ(field.LifeAlong(110, y, 118, y), on);

    Spark(field, 100, y);
    EXPECT_TRUE(EverBecomes(field, 40, farX, y, PT_SPRK)) << "an on switch blocked the pulse";
    field.Step(30);
    EXPECT_EQ(field.TypesAlong(110, y, 118, y), std::vector<int>(9, PT_SWCH));
    EXPECT_EQ(field.LifeAlong(110, y, 118, y), on) << "not back on after carrying the pulse";

    Spark(field, 116, 102);
    field.Step(15);
    EXPECT_EQ(field.LifeAlong(110, y, 118, y), off);
    Spark(field, 100, y);
    EXPECT_FALSE(EverBecomes(field, 40, farX, y, PT_SPRK)) << "a switched-off switch let the pulse through";
}

TEST_F(FieldArtTest, ElectrodesExchangeAPlasmaArc)
{
    field.Draw(100, 100, {"E" + std::string(29, ' ') + "F"}, {{'E', PT_ETRD}, {'F', PT_ETRD}});
    Spark(field, 100, 100);
    // Sparked with life 4, the electrode fires at life 1, in the third frame.
    field.Step(2);
    EXPECT_EQ(field.Count(PT_PLSM), 0);
    field.Step(1);
    EXPECT_EQ(field.TypeAt(100, 100), PT_ETRD);
    EXPECT_GE(field.LifeAt(100, 100), 19);
    EXPECT_EQ(field.TypeAt(130, 100), PT_SPRK);
    EXPECT_EQ(field.CtypeAt(130, 100), PT_ETRD);
    EXPECT_EQ(field.LifeAt(130, 100), 9);
    EXPECT_GE(field.CountIn(PT_PLSM, 96, 94, 134, 106), 25) << "no plasma along the arc";
    // The target cannot answer: the first electrode still rests when the target's spark ends.
    field.Step(40);
    EXPECT_EQ(field.TypeAt(100, 100), PT_ETRD);
    EXPECT_EQ(field.TypeAt(130, 100), PT_ETRD);
    EXPECT_EQ(field.LifeAt(130, 100), 0);
}

TEST_F(FieldArtTest, LoneSparkedElectrodeDoesNothingHarmful)
{
    field.Draw(200, 200, {"E"}, {{'E', PT_ETRD}});
    Spark(field, 200, 200);
    field.Step(20);
    EXPECT_EQ(field.Count(PT_PLSM), 0);
    EXPECT_EQ(field.TypeAt(200, 200), PT_ETRD);
    EXPECT_EQ(field.LifeAt(200, 200), 0);
    EXPECT_FLOAT_EQ(field.TempAt(200, 200), 295.15f);
}

TEST_F(FieldArtTest, ElectrodeArcIsStoppedByAnInsulatorHalfWay)
{
    field.Draw(100, 100, {"E" + std::string(14, ' ') + "I" + std::string(14, ' ') + "F"},
               {{'E', PT_ETRD}, {'F', PT_ETRD}, {'I', PT_INSL}});
    Spark(field, 100, 100);
    field.Step(5);
    EXPECT_EQ(field.Count(PT_PLSM), 0);
    EXPECT_EQ(field.TypeAt(130, 100), PT_ETRD);
}

TEST_F(FieldArtTest, SparkLightsFuelAndTheFireBurnsOut)
{
    // A METL contact under a pool of OIL in a DMND basin, sparked again whenever it rests until the oil
    // catches fire; then left alone.
    field.Draw(100, 100,
               {"D          D",
                "DOOOOOOOOOOD",
                "DOOOOOOOOOOD",
                "DDDDDMDDDDDD"},
               {{'D', PT_DMND}, {'O', PT_OIL}, {'M', PT_METL}});
    const int oil = field.Count(PT_OIL);
    int lit = field.StepUntil(300, [&] {
        Spark(field, 105, 103);
        return field.Count(PT_FIRE) > 0;
    });
    ASSERT_GT(lit, 0) << "the spark never lit the oil";
    EXPECT_GT(field.StepUntil(2000, [&] { return field.Count(PT_FIRE) == 0; }), 0) << "the fire never burnt out";
    EXPECT_LT(field.Count(PT_OIL), oil);
}
