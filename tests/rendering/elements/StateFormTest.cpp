// The looks of the elements of tests/sim/elements/StateFormTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <vector>
#include "sim/elements/ElementTurn.h"
#include "ElementTurnGraphics.h"

namespace
{
// A state-form particle carrying `ctype` at `temp`, alone in the open.
int Form(FieldArt &field, int type, int ctype, float temp)
{
    return field.Draw(100, 100, {"F"}, {{'F', Glyph(type).Ctype(ctype).Temp(temp)}});
}

// Gas glows with the same fire colour whatever it carries; its base colour is left to the renderer.
TEST_F(FieldArtTest, GasGlowsWithOneFireColour)
{
    for (int ctype : {0, PT_IRON, 600, -1})
    {
        const int i = Form(field, PT_GASEOUS, ctype, 300.0f);
        Particle &p = field.Sim().parts[i];
        const Drawn d = RunGraphics(field.Sim(), p);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.pixelMode, PMODE_GLOW | PMODE_ADD | FIRE_ADD);
        EXPECT_EQ(std::vector<int>({d.fireA, d.fireR, d.fireG, d.fireB}), std::vector<int>({255, 255, 200, 220}));
        EXPECT_EQ(std::vector<int>({d.colA, d.colR, d.colG, d.colB}), std::vector<int>({255, 0x50, 0x70, 0xFF}));
        field.Sim().KillPart(i);
    }
}
}
