// The looks of the elements of tests/sim/elements/FuelTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>
#include "sim/elements/FuelTestSupport.h"
#include "FuelTestGraphics.h"

TEST(CoalLook, GreyOfTheHottestTemperatureAndRedWhileHot)
{
    auto sim = std::make_unique<Simulation>();
    Renderer ren(sim.get());
    struct Case
    {
        int tmp2;
        float temp;
        int r, g, b;
    } cases[] = {
        {600, 300.0f, 135, 135, 135}, // (600 - 295.15) / 3 + 34, no red
        {2000, 300.0f, 170, 170, 170},
        {0, 300.0f, 34, 34, 34}, // never darker than the coal
        // The glow is added to the grey and the sum truncated (toward zero, also below 0).
        {0, 496.0f, 166, 24, -28}, // 34 + 132.84, 34 - 9.54, 34 - 62.99
        {0, 500.0f, 171, 28, -29}, // 34 + 137.39, 34 - 5.75, 34 - 63.53
        {0, 700.0f, 248, 52, 11},  // 34 + 214.94, 34 + 18.27, 34 - 22.16
    };
    for (const Case &c : cases)
    {
        Particle p{};
        p.type = PT_COAL;
        p.tmp2 = c.tmp2;
        p.temp = c.temp;
        const Look l = Draw(ren, p);
        EXPECT_EQ(l.result, 0);
        EXPECT_EQ(l.r, c.r) << c.tmp2 << " " << c.temp;
        EXPECT_EQ(l.g, c.g) << c.tmp2 << " " << c.temp;
        EXPECT_EQ(l.b, c.b) << c.tmp2 << " " << c.temp;
        EXPECT_EQ(l.mode, PMODE_FLAT);
    }
}
