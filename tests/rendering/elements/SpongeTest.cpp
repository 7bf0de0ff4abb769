// The looks of the elements of tests/sim/elements/SpongeTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include <climits>
#include <vector>
#include "sim/elements/ElementCalls.h"
#include "ElementCallsGraphics.h"

namespace
{
// The colour darkens by 15 per unit held down to (50, 50, 20); a negative load draws as dry.
TEST(Sponge, ColourDarkensWithTheLoad)
{
    struct Case
    {
        int life, r, g, b;
    };
    const Case cases[] = {{0, 255, 190, 48}, {1, 240, 175, 33}, {13, 60, 50, 20}, {14, 50, 50, 20},
                          {50, 50, 50, 20},  {-7, 255, 190, 48}, {INT_MAX, 50, 50, 20}, {INT_MIN, 255, 190, 48}};
    FieldArt field;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.life);
        CalledLook d = DrawNew(field, Glyph(PT_SPNG).Life(c.life));
        EXPECT_EQ(d.colR, c.r);
        EXPECT_EQ(d.colG, c.g);
        EXPECT_EQ(d.colB, c.b);
        EXPECT_EQ(d.pixelMode, PMODE_FLAT);
        EXPECT_EQ(d.cached, 0);
    }
}
}
