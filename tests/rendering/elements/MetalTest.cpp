// The looks of the elements of tests/sim/elements/MetalTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include "sim/elements/ElementCalls.h"
#include "ElementCallsGraphics.h"

namespace
{
constexpr int X0 = 100, Y0 = 100;

// The shimmer draws from the renderer's generator only, within -5..4 per channel.
TEST(Metal, GoldShimmerUsesTheRenderersGenerator)
{
    FieldArt field;
    const int i = field.Put(X0, Y0, PT_GOLD);
    RandomGenerator before = field.Sim().rng;
    for (int k = 0; k < 50; k++)
    {
        const CalledLook d = DrawParticle(field.Sim(), field.Sim().parts[i]);
        EXPECT_GE(d.colR - 0xdc, -5);
        EXPECT_LE(d.colR - 0xdc, 4);
        EXPECT_GE(d.colB - 0x2c, -5);
        EXPECT_LE(d.colB - 0x2c, 4);
    }
    EXPECT_EQ(before.Next64(), field.Sim().rng.Next64());
}
}
