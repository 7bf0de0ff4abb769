// The looks of the elements of tests/sim/elements/RaySensorTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <cmath>
#include <limits>
#include "sim/SimulationData.h"
#include "sim/elements/ElementCalls.h"
#include "sim/elements/Element_FILT.h"
#include "ElementCallsGraphics.h"

namespace
{
// Ray points: the fading alpha by kind, the wavelength colour of ordinary and collision points, and the
// blended glow whatever the life a save gives them.
TEST(RayPointLook, AlphaByKindAndWavelengthColour)
{
    struct Case
    {
        int tmp, life, ctype;
        int a, r, g, b;
    } cases[] = {
        {0, 30, 0, 210, 255, 255, 255},
        {0, 37, 0, 255, 255, 255, 255},
        {0, -3, 0, -21, 255, 255, 255},
        {0, std::numeric_limits<int>::max(), 0, 255, 255, 255, 255},
        {0, std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::min(), 255, 255, 255},
        {1, 1020, 0, 255, 255, 255, 255},
        {1, 403, 0, 100, 255, 255, 255},
        {1, -7, 0, -1, 255, 255, 255},
        {2, 2, 0, 200, 255, 150, 50},
        {2, 1, 0x3F, 100, 255, 150, 50}, // erasing points show no wavelengths
        {2, std::numeric_limits<int>::max(), 0, 255, 255, 150, 50},
        {9, 1, 0x3F, 255, 255, 255, 255},
        {0, 10, int(0xC0000000u), 70, 255, 255, 255}, // no band bits: the element colour
    };
    auto sim = std::make_unique<Simulation>();
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "tmp " << c.tmp << " life " << c.life);
        Particle p{};
        p.type = PT_BRAY;
        p.tmp = c.tmp;
        p.life = c.life;
        p.ctype = c.ctype;
        CalledLook look = DrawParticle(*sim, p);
        EXPECT_EQ(look.cached, 0);
        EXPECT_EQ(look.colA, c.a);
        EXPECT_EQ(look.colR, c.r);
        EXPECT_EQ(look.colG, c.g);
        EXPECT_EQ(look.colB, c.b);
        EXPECT_EQ(look.pixelMode, PMODE_BLEND | PMODE_GLOW);
        EXPECT_EQ(look.fireA, 0);
    }
    for (int tmp : {0, 1})
    {
        Particle p{};
        p.type = PT_BRAY;
        p.tmp = tmp;
        p.life = 30;
        p.ctype = 0x0000FF00;
        int r, g, b;
        Element_FILT::WavelengthColour(p.ctype, r, g, b);
        CalledLook look = DrawParticle(*sim, p);
        EXPECT_EQ(look.colR, r);
        EXPECT_EQ(look.colG, g);
        EXPECT_EQ(look.colB, b);
    }
}
}
