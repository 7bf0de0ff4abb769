// The looks of the elements of tests/sim/elements/StorageShieldTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <cmath>
#include <limits>
#include <tuple>
#include "sim/elements/ElectricityTestSupport.h"
#include "sim/elements/ElementCalls.h"
#include "ElementCallsGraphics.h"

namespace
{
TEST_F(FieldArtTest, StorageLooksFullOrEmpty)
{
    const CalledLook full = DrawNew(field, Glyph(PT_STOR).Tmp(PT_WATR));
    EXPECT_EQ(full.pixelMode, PMODE_FLAT | PMODE_GLOW);
    EXPECT_EQ((std::vector<int>{full.colR, full.colG, full.colB}), (std::vector<int>{80, 223, 223}));
    const CalledLook empty = DrawNew(field, PT_STOR);
    EXPECT_EQ(empty.pixelMode, PMODE_FLAT);
    EXPECT_EQ((std::vector<int>{empty.colR, empty.colG, empty.colB}), (std::vector<int>{32, 175, 175}));
    EXPECT_EQ(full.cached | empty.cached, 0);
}

TEST_F(FieldArtTest, PumpsBrightenWithTheirPower)
{
    struct Case
    {
        int life, blue; // before the renderer limits it to 0..255
    } cases[] = {{10, 0x3B + 190}, {14, 0x3B + 190}, {4, 0x3B + 76}, {0, 0x3B}, {-2, 0x3B - 38}};
    for (const Case &c : cases)
    {
        const CalledLook pump = DrawNew(field, Glyph(PT_PUMP).Life(c.life));
        EXPECT_EQ(pump.colB, c.blue) << c.life;
        EXPECT_EQ(pump.colG, 0x0A) << c.life;
        const CalledLook gpmp = DrawNew(field, Glyph(PT_GPMP).Life(c.life));
        EXPECT_EQ(gpmp.colG, c.blue) << c.life;
        EXPECT_EQ(gpmp.colB, c.blue) << c.life;
        EXPECT_EQ(pump.cached | gpmp.cached, 0);
    }
    // A wild life darkens without overflowing.
    EXPECT_LE(DrawNew(field, Glyph(PT_PUMP).Life(-1000000000)).colB, 0);
    EXPECT_LE(DrawNew(field, Glyph(PT_GPMP).Life(-1000000000)).colG, 0);
}
}
