// The looks of the elements of tests/sim/elements/WaterFamilyTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <climits>
#include <vector>
#include "sim/elements/ElementTurn.h"
#include "ElementTurnGraphics.h"

namespace
{
// An isolated water particle in the open; its update runs without a neighbour.
int Lone(FieldArt &field, int type, int tmp)
{
    return field.Draw(100, 100, {"W"}, {{'W', Glyph(type).Tmp(tmp)}});
}

// The shimmer value is a colour offset, strongest in blue.
TEST_F(FieldArtTest, CarbonatedWaterShimmersBlue)
{
    struct Case
    {
        int tmp2, dr, dg, db;
    };
    const Case cases[] = {{0, -20, -40, -160}, {20, 0, 0, 0}, {25, 5, 10, 40}, {INT_MAX, 980, 1960, 7840}};
    const int i = Lone(field, PT_CBNW, 0);
    Particle &p = field.Sim().parts[i];
    for (const Case &c : cases)
    {
        p.tmp2 = c.tmp2;
        const Drawn d = RunGraphics(field.Sim(), p);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.pixelMode, PMODE_FLAT);
        EXPECT_EQ(std::vector<int>({d.colR, d.colG, d.colB}),
                  std::vector<int>({0x20 + c.dr, 0x30 + c.dg, 0xD0 + c.db}))
            << "tmp2 " << c.tmp2;
    }
}
}
