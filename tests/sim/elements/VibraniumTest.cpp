#include "sim/elements/ElementTurn.h"

// A store past 1000 arms vibranium; 750 frames later it explodes into exotic matter with an electron, a
// photon and a piece of broken electronics.
TEST_F(FieldArtTest, ArmedVibraniumExplodesIntoExoticMatter)
{
    field.Draw(100, 100, {"V"}, {{'V', Glyph(PT_VIBR).Tmp(1001)}});
    const int v = IndexOf(field, 'V');
    field.Step(1);
    EXPECT_EQ(field.Sim().parts[v].life, 750);
    field.Step(748);
    EXPECT_EQ(field.Sim().parts[v].type, PT_VIBR);
    EXPECT_EQ(field.Sim().parts[v].life, 2); // the next frame's countdown makes it 1
    StepSettled(field, 1);
    EXPECT_EQ(field.Sim().parts[v].type, PT_EXOT);
    EXPECT_EQ(field.Count(PT_VIBR), 0);
    EXPECT_LE(field.Count(PT_BREC), 1);
    EXPECT_GE(field.Sim().parts[v].tmp2, 0);
    EXPECT_LT(field.Sim().parts[v].tmp2, 1000);
}

// Dormant vibranium soaks up heat, cold and pressure in steps; between 271.65 K and 274.65 K and at
// pressures within 2.5 it keeps its store.
TEST_F(FieldArtTest, DormantVibraniumStoresHeatAndPressure)
{
    struct Case
    {
        float temp, pressure;
        int tmpAfter;
        float tempAfter, pressureAfter;
    };
    const Case cases[] = {
        {273.15f, 0.0f, 10, 273.15f, 0.0f},  {300.0f, 0.0f, 11, 297.0f, 0.0f}, {274.65f, 0.0f, 10, 274.65f, 0.0f},
        {271.0f, 0.0f, 9, 274.0f, 0.0f},     {273.15f, 3.0f, 17, 273.15f, 2.0f},
        {273.15f, -3.0f, 8, 273.15f, -2.0f}, {273.15f, 2.5f, 10, 273.15f, 2.5f},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        const int v = f.Draw(100, 100, {"V"}, {{'V', Glyph(PT_VIBR).Tmp(10).Temp(c.temp)}});
        f.Sim().pressure[25][25] = c.pressure;
        EXPECT_EQ(RunUpdate(f, v), 0);
        const Particle &p = f.Sim().parts[v];
        EXPECT_EQ(p.tmp, c.tmpAfter) << c.temp << " K, " << c.pressure;
        EXPECT_FLOAT_EQ(p.temp, c.tempAfter);
        EXPECT_FLOAT_EQ(f.Sim().pressure[25][25], c.pressureAfter);
        EXPECT_EQ(p.life, 0);
    }
}

// The heat dump of an armed particle (life 300 to 499) goes into one particle of the 7 x 7 block, but
// never into vibranium, an element that conducts no heat, or a heat switch that is not on.
TEST_F(FieldArtTest, ArmedVibraniumDumpsItsStoreAsHeat)
{
    struct Case
    {
        Glyph around;
        bool takes;
        int tmpAfter;
    };
    const Case cases[] = {
        {Glyph(PT_DMND).Temp(300.0f), true, 0},    {Glyph(PT_HSWC).Temp(300.0f).Life(10), true, 0},
        {Glyph(PT_HSWC).Temp(300.0f), false, 500}, {Glyph(PT_ARAY).Temp(300.0f), false, 500},
        {Glyph(PT_BVBR).Temp(300.0f).Life(5), false, 250}, // evened out with one of them instead
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        const std::vector<std::string> block(7, "#######");
        f.Draw(97, 97, block, {{'#', c.around}});
        f.Sim().KillPart(f.IndexAt(100, 100));
        const int v = f.Put(100, 100, Glyph(PT_VIBR).Tmp(500).Life(400));
        RunUpdate(f, v);
        int heated = 0;
        for (int k = 0; k <= f.Sim().lastActiveIndex; k++)
            heated += k != v && f.Sim().parts[k].type && f.Sim().parts[k].temp == 1800.0f;
        EXPECT_EQ(heated, c.takes ? 1 : 0) << c.around.type;
        EXPECT_EQ(f.Sim().parts[v].tmp, c.tmpAfter) << c.around.type;
    }
}

// Late in the countdown a random conductor of the 3 x 3 block is sparked.
TEST_F(FieldArtTest, ArmedVibraniumSparksConductors)
{
    field.Draw(99, 99, {"MMM", "MVM", "MMM"}, {{'M', PT_METL}, {'V', Glyph(PT_VIBR).Life(200)}});
    const int v = IndexOf(field, 'V');
    ASSERT_TRUE(RetryUntil(20, [&] {
        field.Sim().parts[v].life = 200;
        RunUpdate(field, v);
        return field.Count(PT_SPRK) > 0;
    }));
    EXPECT_EQ(field.Count(PT_SPRK), 1);
    ExpectFieldConsistent(field.Sim());
}

// Anarchy breaks vibranium (once, however many touch it, lowering the pressure by 1); broken vibranium
// beside it stays as it is. Dormant vibranium beside exotic matter may turn into it.
TEST_F(FieldArtTest, AnarchyBreaksAndExoticMatterConvertsVibranium)
{
    for (int type : {PT_VIBR, PT_BVBR})
    {
        FieldArt f;
        f.Draw(99, 100, {"AVA"}, {{'A', PT_ANAR}, {'V', Glyph(type).Tmp(0)}});
        const int v = IndexOf(f, 'V');
        EXPECT_EQ(RunUpdate(f, v), 0);
        EXPECT_EQ(f.Sim().parts[v].type, PT_BVBR);
        EXPECT_FLOAT_EQ(f.Sim().pressure[25][25], type == PT_VIBR ? -1.0f : 0.0f);
        ExpectFieldConsistent(f.Sim());
    }
    field.Draw(100, 100, {"VX"}, {{'V', PT_VIBR}, {'X', PT_EXOT}});
    const int v = IndexOf(field, 'V');
    ASSERT_TRUE(RetryUntil(500, [&] { return RunUpdate(field, v) == 1; }));
    EXPECT_EQ(field.Sim().parts[v].type, PT_EXOT);
    ExpectFieldConsistent(field.Sim());
}

// Armed vibranium feeds its dormant neighbours 45 a frame.
TEST_F(FieldArtTest, ArmedVibraniumFeedsDormantNeighbours)
{
    field.Draw(100, 100, {"VD"}, {{'V', Glyph(PT_VIBR).Life(700)}, {'D', Glyph(PT_VIBR).Tmp(10)}});
    RunUpdate(field, IndexOf(field, 'V'));
    EXPECT_EQ(field.TmpAt(101, 100), 55);
}
