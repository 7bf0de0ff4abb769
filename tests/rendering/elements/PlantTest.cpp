// The looks of the elements of tests/sim/elements/PlantTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include "sim/elements/PlantTestSupport.h"
#include "ElementCallsGraphics.h"

namespace
{
TEST(Plant, KeepsTheTintOfTheHeatItHasSeen)
{
    FieldArt field;
    const int i = field.Put(X0, Y0, Glyph(PT_PLNT).Temp(500.0f));
    UpdatePlant(field, X0, Y0, 0);
    EXPECT_EQ(field.Tmp2At(X0, Y0), 500);
    field.Sim().parts[i].temp = 295.15f;
    const CalledLook cooled = DrawParticle(field.Sim(), field.Sim().parts[i]);
    EXPECT_EQ(cooled.colR, 0x0C + 40);
    EXPECT_EQ(cooled.colG, 0xAC - 100);
    EXPECT_EQ(cooled.colB, 0x00 + 40);
    const CalledLook cold = DrawNew(field, Glyph(PT_PLNT).Temp(200.0f));
    EXPECT_EQ(cold.colG, 0xAC + 18);
    EXPECT_EQ(cold.colB, 48);
}
}
