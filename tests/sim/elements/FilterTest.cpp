// Filters: the wavelength set a filter stands for, its look, and what it does to light crossing it.
#include <gtest/gtest.h>
#include "sim/elements/Element_FILT.h"
#include "sim/elements/LightTestSupport.h"

TEST(FilterWavelengths, OwnSetOrFiveBandsByTemperature)
{
    struct Case
    {
        int ctype;
        float temp;
        unsigned expected;
    } cases[] = {
        {0, 295.15f, 0x1F},                 // drawn with the plain tool
        {0, 312.99f, 0x1F},
        {0, 313.0f, 0x3E},                  // each 40 K one band toward red
        {0, 1273.0f, 0x3E000000},
        {0, 9000.0f, 0x3E000000},
        {0, 0.0f, 0x1F},                    // below 273 K clamped to the bluest
        {0x40000000, 313.0f, 0x3E},         // bit 30 is no band
        {int(0xC0000001u), 313.0f, 0xC0000001u}, // a band bit: returned whole
        {0x3E0, 5000.0f, 0x3E0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(unsigned(Element_FILT::Wavelengths(Part(PT_FILT, c.ctype, 0, 0, c.temp))), c.expected)
            << "ctype " << std::hex << c.ctype << " at " << std::dec << c.temp;
}

TEST(FilterWavelengths, ColourRuleCountsOverlappingBands)
{
    struct Case
    {
        unsigned mask;
        int r, g, b;
    } cases[] = {
        {0x3FFFFFFF, 192, 192, 192}, {0x1F, 0, 0, 520},   {0x3E000000, 520, 0, 0},
        {0x3FFC0000, 468, 117, 0},   {0x3E0, 0, 89, 445}, {0xC0000000, 0, 0, 0},
    };
    for (const Case &c : cases)
    {
        int r, g, b;
        Element_FILT::WavelengthColour(int(c.mask), r, g, b);
        EXPECT_EQ(r, c.r) << std::hex << c.mask;
        EXPECT_EQ(g, c.g) << std::hex << c.mask;
        EXPECT_EQ(b, c.b) << std::hex << c.mask;
    }
}

// A photon flying right through a cold filter (its own set 0x1F at 295.15 K) leaves it blue.
TEST_F(FieldArtTest, PhotonCrossingAFilterLeavesWithItsSet)
{
    field.Draw(100, 100, {"P    FFF            "}, {{'P', PT_PHOT}, {'F', PT_FILT}});
    Simulation &sim = field.Sim();
    const int p = field.IndexAt(100, 100);
    sim.parts[p].vx = 3.0f;
    sim.parts[p].vy = 0.0f;
    sim.parts[p].temp = 295.15f; // a cool photon: no fire
    ASSERT_EQ(sim.parts[p].ctype, 0x3FFFFFFF);
    field.Step(5);
    ASSERT_EQ(sim.parts[p].type, PT_PHOT);
    EXPECT_GT(sim.parts[p].x, 108.0f);
    EXPECT_EQ(sim.parts[p].ctype, 0x1F);
    EXPECT_FLOAT_EQ(sim.parts[p].vy, 0.0f);
}

TEST_F(FieldArtTest, PhotonMadeOnAFilterStartsWithItsOutput)
{
    field.Draw(100, 100, {"FG"}, {{'F', PT_FILT}, {'G', Glyph(PT_FILT).Tmp(8)}});
    Simulation &sim = field.Sim();
    const int a = sim.CreatePart(-1, 100, 100, PT_PHOT);
    const int b = sim.CreatePart(-1, 101, 100, PT_PHOT);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(sim.parts[a].ctype, 0x1F);
    EXPECT_EQ(sim.parts[b].ctype, 0); // the inverting mode leaves nothing of white light
}
