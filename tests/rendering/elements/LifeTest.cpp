// The looks of the elements of tests/sim/elements/LifeTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include <thread>
#include "rendering/Renderer.h"
#include "sim/elements/Element_LIFE.h"
#include "sim/elements/FieldArt.h"

namespace
{
class LifeTest : public FieldArtTest
{
protected:
    Simulation &sim = field.Sim();

    // The colour LIFE's graphics gives a cell, as 0xRRGGBB; pixel mode and alpha must pass unchanged.
    int Colour(int ctype, int tmp)
    {
        Renderer ren(&sim);
        Particle p{};
        p.type = PT_LIFE;
        p.ctype = ctype;
        p.tmp = tmp;
        int mode = PMODE_FLAT, a = 77, r = 1, g = 2, b = 3, fa = 0, fr = 0, fg = 0, fb = 0;
        const GraphicsContext context = ren.ElementContext();
        int cached = Element_LIFE::Graphics(&context, &p, 0, 0, &mode, &a, &r, &g, &b, &fa, &fr, &fg, &fb);
        EXPECT_EQ(cached, 0);
        EXPECT_EQ(mode, PMODE_FLAT);
        EXPECT_EQ(a, 77);
        return r << 16 | g << 8 | b;
    }
};

TEST_F(LifeTest, CellsTakeTheColourOfTheirRuleAndState)
{
    struct Case
    {
        int ctype, tmp, colour;
    } cases[] = {
        {19, 2, 0xFF8000}, {19, 1, 0xFFFF00}, {19, 0, 0xFF0000}, // LOTE
        {20, 2, 0x006432}, {20, 1, 0x00FF5A},                   // FRG2
        {21, 1, 0x0000E6}, {21, 2, 0x0000BE}, {21, 3, 0x000096}, {21, 4, 0x000080}, {21, 7, 0x000046}, // STAR
        {22, 2, 0x006400}, {22, 0, 0x00FF00},                   // FROG
        {23, 1, 0x969600}, {23, 2, 0xFFFF00},                   // BRAN
        {30, 0, 0x0CAC00}, {-1, 0, 0x0CAC00}, {1 << 30, 1, 0x0CAC00}, // no rule: LIFE's own colour
    };
    for (const Case &c : cases)
        EXPECT_EQ(Colour(c.ctype, c.tmp), c.colour) << "ctype " << c.ctype << ", state " << c.tmp;

    // The two-state rules use the life-type table's colours, whatever the state.
    for (int rule = 0; rule <= 18; rule++)
    {
        EXPECT_EQ(Colour(rule, 0), sim.lifeTypeMenu[rule].colour) << "rule " << rule;
        EXPECT_EQ(Colour(rule, 5), sim.lifeTypeMenu[rule].colour) << "rule " << rule;
    }
}

TEST_F(LifeTest, AThumbnailWorkerDrawsTheSameColours)
{
    // A second simulation built on another thread shares the process-wide colour table.
    int seen = -1;
    std::thread worker([&seen] {
        auto other = std::make_unique<Simulation>();
        Renderer ren(other.get());
        Particle p{};
        p.type = PT_LIFE;
        p.ctype = 5;
        int mode = 0, a = 0, r = 0, g = 0, b = 0, fa = 0, fr = 0, fg = 0, fb = 0;
        const GraphicsContext context = ren.ElementContext();
        Element_LIFE::Graphics(&context, &p, 0, 0, &mode, &a, &r, &g, &b, &fa, &fr, &fg, &fb);
        seen = r << 16 | g << 8 | b;
    });
    worker.join();
    EXPECT_EQ(seen, Colour(5, 0));
}
}
