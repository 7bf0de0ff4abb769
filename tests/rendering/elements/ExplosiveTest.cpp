// The looks of the elements of tests/sim/elements/ExplosiveTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include <memory>
#include "sim/elements/FuelTestSupport.h"
#include "FuelTestGraphics.h"

namespace
{
TEST(ColdExplosiveLook, DrawnInTheColourOfItsPhoton)
{
    auto sim = std::make_unique<Simulation>();
    Renderer ren(sim.get());
    Particle p{};
    p.type = PT_C5;
    Look l = Draw(ren, p);
    EXPECT_EQ(l.mode, PMODE_FLAT);
    EXPECT_EQ(l.Rgb(), 0x2050E0u) << "nothing stored: the element's own colour";
    p.ctype = 0x3FFFFFFF; // 12 bands in each third: 624 / 37 = 16 per band
    l = Draw(ren, p);
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(l.mode, PMODE_ADD | NO_DECO | FIRE_ADD);
    EXPECT_EQ(l.Rgb(), 0xC0C0C0u);
    EXPECT_EQ(l.FireRgb(), 0xC0C0C0u);
    EXPECT_EQ(l.fa, 100);
    p.ctype = 0x3F; // six blue bands only; the renderer limits the 534 to 255
    l = Draw(ren, p);
    EXPECT_EQ(l.r + l.g, 0);
    EXPECT_EQ(l.b, 6 * (624 / 7));
}
}
