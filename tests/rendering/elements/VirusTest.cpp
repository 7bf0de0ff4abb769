// The looks of the elements of tests/sim/elements/VirusTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "rendering/Renderer.h"
#include "sim/elements/Element_VIRS.h"
#include "sim/elements/Element_VRSG.h"
#include "sim/elements/Element_VRSS.h"
#include "sim/elements/VirusTestSupport.h"

namespace
{
TEST_F(VirusTest, GraphicsOfTheThreeStates)
{
    Renderer ren(&sim);
    Particle p{};
    int mode = PMODE_FLAT, a = 255, r = 254, g = 17, b = 246, fa = 0, fr = 0, fg = 0, fb = 0;
    const GraphicsContext context = ren.ElementContext();
    EXPECT_EQ(Element_VIRS::Graphics(&context, &p, 0, 0, &mode, &a, &r, &g, &b, &fa, &fr, &fg, &fb), 1);
    EXPECT_EQ(mode, PMODE_FLAT | PMODE_BLUR | NO_DECO);
    mode = PMODE_FLAT;
    EXPECT_EQ(Element_VRSS::Graphics(&context, &p, 0, 0, &mode, &a, &r, &g, &b, &fa, &fr, &fg, &fb), 1);
    EXPECT_EQ(mode, PMODE_FLAT | NO_DECO);
    mode = PMODE_FLAT | PMODE_GLOW | DECO_FIRE;
    EXPECT_EQ(Element_VRSG::Graphics(&context, &p, 0, 0, &mode, &a, &r, &g, &b, &fa, &fr, &fg, &fb), 1);
    EXPECT_EQ(mode, FIRE_BLEND | NO_DECO | DECO_FIRE);
    EXPECT_EQ(fa, 125);
    EXPECT_EQ(fr, 127);
    EXPECT_EQ(fg, 8);
    EXPECT_EQ(fb, 123);
}
}
