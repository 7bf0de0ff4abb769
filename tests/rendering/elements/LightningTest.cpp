// The looks of the elements of tests/sim/elements/LightningTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include "sim/elements/Element_LIGH.h"
#include "sim/elements/LightTestSupport.h"
#include "ElementCallsGraphics.h"

namespace
{
TEST(LightningLook, GlowAndFire)
{
    auto sim = std::make_unique<Simulation>();
    CalledLook bolt = DrawParticle(*sim, Part(PT_LIGH));
    EXPECT_EQ(bolt.cached, 1);
    EXPECT_EQ(bolt.pixelMode, PMODE_FLAT | PMODE_GLOW | FIRE_ADD);
    EXPECT_EQ(bolt.colR, 235);
    EXPECT_EQ(bolt.colG, 245);
    EXPECT_EQ(bolt.colB, 255);
    EXPECT_EQ(bolt.fireA, 120);
    EXPECT_EQ(bolt.fireR, 235);
    EXPECT_EQ(bolt.colA, 255);
    CalledLook thunder = DrawParticle(*sim, Part(PT_THDR));
    EXPECT_EQ(thunder.cached, 1);
    EXPECT_EQ(thunder.pixelMode, PMODE_FLAT | FIRE_ADD);
    EXPECT_EQ(thunder.colR, 0xFF);
    EXPECT_EQ(thunder.colB, 0xA0);
    EXPECT_EQ(thunder.fireA, 160);
    EXPECT_EQ(thunder.fireR, 144);
    EXPECT_EQ(thunder.fireG, 192);
    EXPECT_EQ(thunder.fireB, 255);
}
}
