// Hydrogen and oxygen: the flames they feed and tag, hydrogen turning diesel into water.
#include <gtest/gtest.h>
#include "sim/elements/FuelTestSupport.h"

// The flame at (102, 98) is two pixels off on both axes, a corner of the scanned square. The limit
// is strict: 3999 K burns, 4000 K does not. The update returns 1 when the hydrogen burns and 0
// when it stays.
TEST(HydrogenTest, BurnsBelowFourThousandKelvin)
{
    struct Case
    {
        float temp;
        bool burns;
    } cases[] = {{3999.0f, true}, {4000.0f, false}};
    for (const Case &c : cases)
    {
        FieldArt field;
        const int h = field.Put(100, 100, Glyph(PT_H2).Temp(c.temp));
        field.Put(102, 98, PT_FIRE);
        EXPECT_EQ(RunUpdate(field, h), c.burns ? 1 : 0);
        EXPECT_EQ(field.TypeAt(100, 100), c.burns ? PT_FIRE : PT_H2) << c.temp;
        if (c.burns)
        {
            EXPECT_EQ(field.TmpAt(100, 100), 1);
            EXPECT_EQ(field.TmpAt(102, 98), 1);
            EXPECT_FLOAT_EQ(field.TempAt(102, 98), 2473.15f);
        }
    }
}

// The pressure must exceed 8, so 8.0 changes nothing and 8.01 converts. The 5000 K case lies past
// the 4000 K limit for burning and shows that this limit does not hold here. The hydrogen turns
// into oil and keeps its temperature.
TEST(HydrogenTest, TurnsDieselIntoWaterAboveEightOfPressure)
{
    struct Case
    {
        float pressure, temp;
        bool converts;
    } cases[] = {{8.0f, 295.15f, false}, {8.01f, 295.15f, true}, {8.01f, 5000.0f, true}};
    for (const Case &c : cases)
    {
        FieldArt field;
        const int h = field.Put(100, 100, Glyph(PT_H2).Temp(c.temp));
        field.Put(101, 101, PT_DESL);
        SetPressure(field, 100, 100, c.pressure);
        EXPECT_EQ(RunUpdate(field, h), c.converts ? 1 : 0);
        EXPECT_EQ(field.TypeAt(100, 100), c.converts ? PT_OIL : PT_H2) << c.pressure;
        EXPECT_EQ(field.TypeAt(101, 101), c.converts ? PT_WATR : PT_DESL) << c.pressure;
        EXPECT_FLOAT_EQ(field.TempAt(100, 100), c.temp);
    }
    // A flame earlier in the scan burns the hydrogen first.
    FieldArt field;
    const int h = field.Put(100, 100, PT_H2);
    // The flame at x 99 is met before the diesel at x 101. A pressure of 9 is enough to convert,
    // so the untouched diesel shows that the update ended at the flame.
    field.Put(99, 100, PT_FIRE);
    field.Put(101, 101, PT_DESL);
    SetPressure(field, 100, 100, 9.0f);
    EXPECT_EQ(RunUpdate(field, h), 1);
    EXPECT_EQ(field.TypeAt(100, 100), PT_FIRE);
    EXPECT_EQ(field.TypeAt(101, 101), PT_DESL);
}

// Two bits of a flame's tmp record what fed it: 1 for hydrogen, 2 for oxygen. Here 2 becomes 2 | 1
// = 3, and a flame with both bits burns at 3473 K.
TEST_F(FieldArtTest, OxygenFedFlameMeetingHydrogenBurnsAtTheHottest)
{
    const int h = field.Put(100, 100, PT_H2);
    field.Put(101, 100, Glyph(PT_FIRE).Tmp(2));
    RunUpdate(field, h);
    EXPECT_FLOAT_EQ(field.TempAt(101, 100), 3473.0f);
    EXPECT_EQ(field.TmpAt(101, 100), 3);
    const float fire = field.Sim().elements[PT_FIRE].Temperature;
    EXPECT_GE(field.TempAt(100, 100), fire);
    EXPECT_LE(field.TempAt(100, 100), fire + 99.0f);
    EXPECT_EQ(field.TmpAt(100, 100), 1);
}

TEST_F(FieldArtTest, OxygenHeatsAndTagsEveryFlameAround)
{
    const int o = field.Put(100, 100, PT_O2);
    field.Put(98, 100, Glyph(PT_FIRE).Temp(1000.0f));
    field.Put(102, 100, Glyph(PT_FIRE).Tmp(1));
    // Oxygen returns 0 although it became a flame itself, where burning hydrogen returns 1. The
    // scan goes on past the first flame, so those on both sides are tagged.
    EXPECT_EQ(RunUpdate(field, o), 0);
    EXPECT_EQ(field.TmpAt(98, 100), 2);
    EXPECT_GE(field.TempAt(98, 100), 1000.0f);
    EXPECT_LE(field.TempAt(98, 100), 1099.0f);
    EXPECT_EQ(field.TmpAt(102, 100), 3);
    EXPECT_FLOAT_EQ(field.TempAt(102, 100), 3473.0f);
    EXPECT_EQ(field.TypeAt(100, 100), PT_FIRE);
    EXPECT_EQ(field.TmpAt(100, 100), 2);
}

TEST_F(FieldArtTest, FusionPlasmaAndMoltenMetalLightNeitherGas)
{
    struct Case
    {
        int gas;
        Glyph source;
        bool lights;
    } cases[] = {
        {PT_H2, Glyph(PT_PLSM).Tmp(4), false},
        {PT_O2, Glyph(PT_PLSM).Tmp(4), false},
        {PT_H2, Glyph(PT_PLSM), true},
        {PT_O2, Glyph(PT_PLSM), true},
        {PT_H2, Glyph(PT_LAVA).Ctype(PT_BMTL), false},
        {PT_H2, Glyph(PT_LAVA).Ctype(PT_STNE), true},
        {PT_O2, Glyph(PT_LAVA).Ctype(PT_STNE), false},
    };
    // The cases share one field, so they stand ten columns apart, which keeps each source out of
    // the other gases' reach.
    int x = 20;
    for (const Case &c : cases)
    {
        const int g = field.Put(x, 100, c.gas);
        field.Put(x, 102, c.source);
        RunUpdate(field, g);
        EXPECT_EQ(field.TypeAt(x, 100), c.lights ? PT_FIRE : c.gas) << "case at x " << x;
        EXPECT_EQ(field.TypeAt(x, 102), c.source.type) << "the source is not changed";
        x += 10;
    }
}

TEST_F(FieldArtTest, HydrogenAndOxygenBurnTogetherIntoWater)
{
    // A tub of mixed gases, lit at one corner.
    std::vector<std::string> rows;
    rows.push_back("DDDDDDDDDDDD");
    for (int k = 0; k < 8; k++)
        rows.push_back(k % 2 ? "DOHOHOHOHOHD" : "DHOHOHOHOHOD");
    rows.push_back("DDDDDDDDDDDD");
    field.Draw(200, 200, rows, {{'D', PT_DMND}, {'H', PT_H2}, {'O', PT_O2}});
    field.Put(201, 201, PT_FIRE);
    bool hottest = false;
    // The hottest flames are gone by the end, so the stop condition also looks for them along the
    // way. Both tag bits must be set and the temperature must be exactly 3473 K.
    field.StepUntil(300, [&] {
        for (int k = 0; k <= field.Sim().lastActiveIndex; k++)
        {
            const Particle &p = field.Sim().parts[k];
            hottest = hottest || (p.type == PT_FIRE && (p.tmp & 3) == 3 && p.temp == 3473.0f);
        }
        return field.Count(PT_H2) + field.Count(PT_O2) + field.Count(PT_FIRE) == 0;
    });
    EXPECT_TRUE(hottest) << "no flame burnt at 3473 K";
    // StepUntil also stops at its limit of 300 frames, so this tells a finished fire from one that
    // ran out of time.
    EXPECT_EQ(field.Count(PT_H2) + field.Count(PT_O2) + field.Count(PT_FIRE), 0);
    // Distilled water, boiled to vapour by the heat of the flames; no smoke.
    EXPECT_GT(field.Count(PT_DSTW) + field.Count(PT_WTRV), 0);
    EXPECT_EQ(field.Count(PT_SMKE), 0);
}
