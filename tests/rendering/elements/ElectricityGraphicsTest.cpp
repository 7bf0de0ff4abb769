// How fire, sparks and the switched devices look: what their graphics functions hand the renderer.
#include <gtest/gtest.h>
#include <memory>
#include "rendering/Renderer.h"
#include "sim/Simulation.h"

namespace
{
// Draw fills this by position, so the order of the fields must match its starting values; the fire
// fields stay zero unless the graphics function sets them.
struct Look
{
    int result, mode, a, r, g, b, fa, fr, fg, fb;
};

// Runs the element's graphics function as the renderer would: flat, opaque, the element's colour.
Look Draw(Renderer &ren, const Particle &part)
{
    Particle p = part;
    const Element &el = ren.Sim->elements[p.type];
    Look l{0, PMODE_FLAT, 255, int(el.Colour >> 16) & 0xFF, int(el.Colour >> 8) & 0xFF, int(el.Colour) & 0xFF, 0, 0, 0, 0};
    const GraphicsContext context = ren.ElementContext();
    l.result = el.Graphics(&context, &p, 100, 100, &l.mode, &l.a, &l.r, &l.g, &l.b, &l.fa, &l.fr, &l.fg, &l.fb);
    return l;
}

// Fields not passed are zero, ctype and temp included; the element's own start values are not
// applied.
Particle Part(int type, int life = 0, int tmp = 0, int tmp2 = 0, unsigned dcolour = 0)
{
    Particle p{};
    p.type = type;
    p.life = life;
    p.tmp = tmp;
    p.tmp2 = tmp2;
    p.dcolour = dcolour;
    return p;
}

class ElementLooks : public ::testing::Test
{
protected:
    // Declared before ren, which is built from its pointer, so that the simulation also outlives
    // the renderer.
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();
    Renderer ren{sim.get()};

    void SetUp() override
    {
        // Three bytes make one entry, so entry n holds n in each channel of the flame palette and
        // 255 - n in the plasma one, for n from 0 to 199. A returned channel thus tells which
        // entry was read.
        for (int k = 0; k < 600; k++)
        {
            ren.FlamePalette[k] = (unsigned char)(k / 3);
            ren.PlasmaPalette[k] = (unsigned char)(255 - k / 3);
        }
    }
};
}

TEST_F(ElementLooks, FlamesIndexTheirPalettesByLife)
{
    // Life 250 lies past the last entry and is held at 199; below, -40 is held at 0.
    Look fire = Draw(ren, Part(PT_FIRE, 250));
    EXPECT_EQ(fire.result, 0);
    EXPECT_EQ(fire.mode, FIRE_ADD);
    EXPECT_EQ(fire.r, 199);
    EXPECT_EQ(fire.fa, 255);
    EXPECT_EQ(fire.fr, 199);
    EXPECT_EQ(Draw(ren, Part(PT_FIRE, -40)).r, 0);
    EXPECT_EQ(Draw(ren, Part(PT_FIRE, 17)).g, 17);

    Look plasma = Draw(ren, Part(PT_PLSM, 10));
    EXPECT_EQ(plasma.mode, FIRE_ADD | PMODE_ADD | PMODE_GLOW);
    EXPECT_EQ(plasma.b, 245);

    Look lava = Draw(ren, Part(PT_LAVA, 0));
    EXPECT_EQ(lava.mode, PMODE_FLAT | FIRE_ADD | PMODE_BLUR);
    EXPECT_EQ((std::vector<int>{lava.r, lava.g, lava.b, lava.fa}), (std::vector<int>{224, 80, 16, 40}));
    Look hot = Draw(ren, Part(PT_LAVA, 300));
    EXPECT_EQ((std::vector<int>{hot.r, hot.g, hot.b}), (std::vector<int>{255, 192, 128}));
}

TEST_F(ElementLooks, SparkIsCachedWithAFaintGlow)
{
    Look s = Draw(ren, Part(PT_SPRK));
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ((std::vector<int>{s.fa, s.fr, s.fg, s.fb}), (std::vector<int>{60, 127, 127, 64}));
    EXPECT_EQ(s.mode, PMODE_FLAT | FIRE_FAINT);
    EXPECT_EQ((std::vector<int>{s.r, s.g, s.b}), (std::vector<int>{255, 255, 128}));
}

TEST_F(ElementLooks, SwitchedDevicesShowTheirState)
{
    Look on = Draw(ren, Part(PT_SWCH, 10));
    EXPECT_EQ((std::vector<int>{on.r, on.g, on.b}), (std::vector<int>{17, 217, 24}));
    EXPECT_EQ(on.mode, PMODE_FLAT | PMODE_GLOW);
    // Life 10 is enough to count as on; at 9 the green falls back to 0x3B.
    EXPECT_EQ(Draw(ren, Part(PT_SWCH, 9)).g, 0x3B);

    EXPECT_EQ(Draw(ren, Part(PT_HSWC, 10)).r, 0x3B + 190);
    EXPECT_EQ(Draw(ren, Part(PT_HSWC, 1000)).r, 0x3B + 190);
    EXPECT_EQ(Draw(ren, Part(PT_PVOD, 10)).r, 0x79 + 160); // limited to 255 by the renderer
    // Even doubling this life would leave the range of int, so it has to be limited before it is
    // scaled.
    EXPECT_LE(Draw(ren, Part(PT_PVOD, -2000000000)).r, 0);  // a wild life does not overflow

    Look invis = Draw(ren, Part(PT_INVIS, 0, 0, 1));
    EXPECT_EQ(invis.mode, PMODE_BLEND);
    EXPECT_EQ((std::vector<int>{invis.a, invis.r, invis.g, invis.b}), (std::vector<int>{100, 15, 0, 150}));
    EXPECT_EQ(Draw(ren, Part(PT_INVIS)).mode, PMODE_FLAT);
}

TEST_F(ElementLooks, LiquidCrystalShadeAndDecoration)
{
    // The grey is 80 + 10 * tmp2, with tmp2 held at 10: 4 gives 120, and 50 gives 80 + 100 = 180.
    Look plain = Draw(ren, Part(PT_LCRY, 0, 0, 4));
    EXPECT_EQ((std::vector<int>{plain.r, plain.g, plain.b}), (std::vector<int>{120, 120, 120}));
    EXPECT_EQ(plain.mode, PMODE_FLAT | NO_DECO);
    EXPECT_EQ(Draw(ren, Part(PT_LCRY, 0, 0, 50)).r, 180);

    // Below the full level each decoration channel is divided by 10 - tmp2: 100, 200 and 40 over 5
    // give 20, 40 and 8. At level 10 that divisor would be zero, so the colour is taken whole.
    Look deco = Draw(ren, Part(PT_LCRY, 0, 0, 5, 0xFF64C828u));
    EXPECT_EQ((std::vector<int>{deco.r, deco.g, deco.b}), (std::vector<int>{20, 40, 8}));
    EXPECT_EQ(Draw(ren, Part(PT_LCRY, 0, 0, 10, 0xFF64C828u)).g, 200); // full level: undivided
    EXPECT_EQ(Draw(ren, Part(PT_LCRY, 0, 0, -2147483647 - 1, 0xFF64C828u)).g, 0); // no overflow
    EXPECT_EQ(Draw(ren, Part(PT_LCRY, 0, 0, 5, 0x0064C828u)).r, 130); // no alpha: no decoration

    ren.NearBlackDecorationsOnly = true;
    EXPECT_EQ(Draw(ren, Part(PT_LCRY, 0, 0, 5, 0xFF64C828u)).r, 130);
    // The divisor is 1 here, so the near-black 5 comes through whole; the undecorated grey would
    // be 170.
    EXPECT_EQ(Draw(ren, Part(PT_LCRY, 0, 0, 9, 0xFF050505u)).r, 5);
    // Switched back so that the last check depends on Decorations alone.
    ren.NearBlackDecorationsOnly = false;
    ren.Decorations = 0;
    EXPECT_EQ(Draw(ren, Part(PT_LCRY, 0, 0, 5, 0xFF64C828u)).r, 130);
}
