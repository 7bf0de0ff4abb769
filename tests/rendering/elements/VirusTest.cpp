// The looks of the elements of tests/sim/elements/VirusTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "rendering/Renderer.h"
#include "sim/elements/Element_VIRS.h"
#include "sim/elements/Element_VRSG.h"
#include "sim/elements/Element_VRSS.h"
#include "sim/elements/FieldArt.h"

namespace
{
class VirusTest : public FieldArtTest
{
protected:
    Simulation &sim = field.Sim();

    // A solid virus that once was `former`, with no lifetime limit; solid so that it stays put.
    int Virus(int x, int y, int former, float limit = 0.0f)
    {
        int i = field.Put(x, y, PT_VRSS);
        EXPECT_GE(i, 0);
        sim.parts[i].tmp2 = former;
        sim.parts[i].pavg[1] = limit;
        return i;
    }

    int VirusCount() const { return field.Count(PT_VIRS) + field.Count(PT_VRSS) + field.Count(PT_VRSG); }

    // Updates of one particle alone, so that its neighbours stay as drawn.
    void Turns(int i, int n)
    {
        for (int k = 0; k < n; k++)
            sim.UpdateParticleRange(i, i);
    }
};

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
