// The looks of the elements of tests/sim/elements/QuartzTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <algorithm>
#include <vector>
#include "sim/elements/ElementTurn.h"
#include "ElementTurnGraphics.h"

// The colour variation shades quartz and broken quartz alike from 80 darker to 80 lighter.
TEST_F(FieldArtTest, QuartzShadeFollowsItsColourVariation)
{
    struct Case
    {
        int type, tmp2, shade;
    };
    const Case cases[] = {{PT_QRTZ, 0, -80}, {PT_QRTZ, 5, 0}, {PT_QRTZ, 10, 80}, {PT_PQRT, 0, -80}, {PT_PQRT, 10, 80}};
    for (const Case &c : cases)
    {
        const int i = field.Put(100, 100, Glyph(c.type).Tmp2(c.tmp2));
        Particle &p = field.Sim().parts[i];
        const Drawn d = RunGraphics(field.Sim(), p);
        const unsigned colour = field.Sim().elements[c.type].Colour;
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(std::vector<int>({d.colR, d.colG, d.colB}),
                  std::vector<int>({int(colour >> 16) + c.shade, int(colour >> 8 & 0xFF) + c.shade,
                                    int(colour & 0xFF) + c.shade}));
        field.Sim().KillPart(i);
    }
}
