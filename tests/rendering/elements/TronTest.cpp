// The looks of the elements of tests/sim/elements/TronTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include "rendering/Renderer.h"
#include "sim/elements/TronTestSupport.h"
#include "ElementTurnGraphics.h"

namespace
{
class TronTest : public TronFixture
{
protected:
    struct Drawn
    {
        int pixelMode, colA, colR, colG, colB, fireA, fireR, fireG, fireB, cached;
    };
    Drawn Draw(Particle part)
    {
        Renderer ren(&sim);
        Drawn d{PMODE_FLAT, 255, 0, 0, 0, 0, 0, 0, 0, 0};
        const GraphicsContext context = ren.ElementContext();
        d.cached = Element_TRON::Graphics(&context, &part, 0, 0, &d.pixelMode, &d.colA, &d.colR, &d.colG, &d.colB,
                                          &d.fireA, &d.fireR, &d.fireG, &d.fireB);
        return d;
    }
};

TEST_F(TronTest, ItsTrailFadesAndVanishes)
{
    const int i = Head(100, 100, Right, 6);
    field.Step(1);
    // The old head is now the first segment: alive for the trail's length, drawn fading as it ages.
    EXPECT_EQ(sim.parts[i].tmp & Element_TRON::Head, 0);
    EXPECT_EQ(sim.parts[i].tmp >> Element_TRON::HueShift & 31, 5);
    field.Step(2);
    ASSERT_EQ(sim.parts[i].type, PT_TRON);
    EXPECT_LT(sim.parts[i].life, 6);
    Drawn d = Draw(sim.parts[i]);
    EXPECT_TRUE(d.pixelMode & PMODE_BLEND);
    EXPECT_FALSE(d.pixelMode & PMODE_FLAT);
    EXPECT_EQ(d.colA, int(float(sim.parts[i].life) / 6.0f * 255.0f));
    EXPECT_EQ(d.colR << 16 | d.colG << 8 | d.colB, 0xA9FF00);
    field.Step(10);
    EXPECT_EQ(field.TypeAt(100, 100), 0);
    // Only the head and the six segments behind it are still lit.
    EXPECT_EQ(field.CountIn(PT_TRON, 100, 100, 113, 100), 7);
    EXPECT_EQ(field.CountIn(PT_TRON, 107, 100, 113, 100), 7);
    EXPECT_EQ(field.TypeAt(113, 100), PT_TRON);
}

TEST_F(TronTest, HeadsDrawGlowingAndCrashedSegmentsSparkle)
{
    Particle head{};
    head.type = PT_TRON;
    head.tmp = Element_TRON::Head | 15 << Element_TRON::HueShift;
    head.tmp2 = 4;
    head.life = 20;
    Drawn d = Draw(head);
    EXPECT_EQ(d.pixelMode, PMODE_FLAT | PMODE_GLOW);
    EXPECT_EQ(d.colA, 255);
    EXPECT_EQ(d.cached, 0);

    Particle crashed = head;
    crashed.tmp = Element_TRON::Crashed | 15 << Element_TRON::HueShift;
    crashed.life = 4;
    d = Draw(crashed);
    EXPECT_EQ(d.pixelMode, PMODE_FLAT | FIRE_ADD | PMODE_FLARE);
    EXPECT_EQ(d.fireA, 255);
    EXPECT_EQ(d.fireR << 16 | d.fireG << 8 | d.fireB, 0x0000FF);
}

TEST_F(TronTest, ColourTableRowsAndHuesPastTheEnd)
{
    struct Case
    {
        int hue;
        int colour;
    } cases[] = {{0, 0xFF0000}, {5, 0xA9FF00}, {8, 0x00FF22}, {15, 0x0000FF}, {22, 0xFF0021}, {23, 0xFF0021},
                 {31, 0xFF0021}};
    for (const Case &c : cases)
    {
        Particle p{};
        p.type = PT_TRON;
        p.tmp = Element_TRON::Head | c.hue << Element_TRON::HueShift;
        Drawn d = Draw(p);
        EXPECT_EQ(d.colR << 16 | d.colG << 8 | d.colB, c.colour) << "hue " << c.hue;
    }
}
}
