// The looks of the elements of tests/sim/elements/PowerTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <cmath>
#include <limits>
#include "sim/elements/ElectricityTestSupport.h"
#include "sim/elements/ElementCalls.h"
#include "ElementCallsGraphics.h"

namespace
{
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(FieldArtTest, WireColourShowsItsState)
{
    const struct
    {
        int state, r, g, b;
    } cases[] = {{0, 255, 204, 0}, {1, 50, 100, 255}, {2, 255, 100, 50}, {3, 0xFF, 0xCC, 0x00}, {-1, 0xFF, 0xCC, 0x00}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state);
        Particle p{};
        p.type = PT_WIRE;
        p.ctype = c.state;
        const CalledLook d = DrawParticle(field.Sim(), p);
        EXPECT_EQ(d.colR, c.r);
        EXPECT_EQ(d.colG, c.g);
        EXPECT_EQ(d.colB, c.b);
        EXPECT_EQ(d.pixelMode, PMODE_FLAT);
        EXPECT_EQ(d.cached, 0);
    }
}

TEST_F(FieldArtTest, TungstenGlowsFromFifteenHundredKelvinBelowItsMeltingPoint)
{
    const struct
    {
        float meltingPoint, temp;
        bool glows;
        int r, g, b;
    } cases[] = {
        {3695.0f, 2195.0f, false, 0, 0, 0},
        {3695.0f, 2945.0f, true, 257, 155, 111}, // half way: the sine's top, truncated
        {3695.0f, 3695.0f, true, 516, 312, 224},
        {3695.0f, 9000.0f, true, 516, 312, 224},
        {3695.0f, NaN, false, 0, 0, 0},
        {1000.0f, 250.0f, true, 257, 155, 111}, // a script's melting point moves the glow
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "melting point " << c.meltingPoint << ", temp " << c.temp);
        FieldArt f;
        f.Sim().elements[PT_TUNG].HighTemperature = c.meltingPoint;
        Particle p{};
        p.type = PT_TUNG;
        p.temp = c.temp;
        const CalledLook d = DrawParticle(f.Sim(), p);
        EXPECT_EQ(d.cached, 0);
        EXPECT_EQ(d.fireR, c.r);
        EXPECT_EQ(d.fireG, c.g);
        EXPECT_EQ(d.fireB, c.b);
        EXPECT_EQ(d.fireA, c.glows ? 30 : 0);
        EXPECT_EQ(d.colR, 0x50 + c.r); // added to the element's colour, past 255 where it is full
        EXPECT_EQ(d.colG, 0x50 + c.g);
        EXPECT_EQ(d.colB, 0x50 + c.b);
        EXPECT_EQ(d.pixelMode, c.glows ? PMODE_FLAT | FIRE_ADD : PMODE_FLAT);
    }
}

TEST_F(FieldArtTest, DelayLineBrightnessShowsTheShareLeftAndNothingWithoutASetting)
{
    const struct
    {
        float temp;
        int life, added;
    } cases[] = {
        {277.15f, 2, 50}, {277.15f, 4, 100}, {277.15f, 0, 0}, {373.15f, 1, 1},
        {273.15f, 3, 0},  // just scrambled by an EMP: no division by zero
        {200.0f, 3, 0},   // cooled below its lowest setting by a tool
        {NaN, 3, 0},
        {274.15f, 2000000000, 1000}, // a wild count: capped, and limited to 255 by the renderer anyway
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "temp " << c.temp << ", life " << c.life);
        Particle p{};
        p.type = PT_DLAY;
        p.temp = c.temp;
        p.life = c.life;
        const CalledLook d = DrawParticle(field.Sim(), p);
        EXPECT_EQ(d.colR, 0x75 + c.added);
        EXPECT_EQ(d.colG, 0x35 + c.added);
        EXPECT_EQ(d.colB, 0x90 + c.added);
        EXPECT_EQ(d.cached, 0);
    }
}

TEST_F(FieldArtTest, WifiColourFollowsTheUnlimitedChannel)
{
    auto look = [&](float temp) {
        Particle p{};
        p.type = PT_WIFI;
        p.temp = temp;
        return DrawParticle(field.Sim(), p);
    };
    auto colour = [](const CalledLook &d) { return std::vector<int>{d.colR, d.colG, d.colB}; };
    EXPECT_EQ(colour(look(295.15f)), colour(look(373.14f)));
    EXPECT_NE(colour(look(295.15f)), colour(look(373.15f)));
    EXPECT_EQ(colour(look(50.0f)), (std::vector<int>{128, 243, 31})); // channel 0
    EXPECT_EQ(colour(look(NaN)), (std::vector<int>{128, 243, 31}));
    // Past the last channel the colour keeps moving.
    EXPECT_NE(colour(look(99973.15f)), colour(look(150000.0f)));
    const CalledLook d = look(295.15f);
    EXPECT_EQ(d.pixelMode, PMODE_FLAT | EFFECT_DBGLINES);
    EXPECT_EQ(d.cached, 0);
}
}
