#include <vector>
#include "sim/elements/ElementTurn.h"

namespace
{
// A state-form particle carrying `ctype` at `temp`, alone in the open.
int Form(FieldArt &field, int type, int ctype, float temp)
{
    return field.Draw(100, 100, {"F"}, {{'F', Glyph(type).Ctype(ctype).Temp(temp)}});
}
}

// Liquid noble gas freezes at its melting point and gives off its latent heat; the solid melts again as
// soon as it is warmer than that point.
TEST_F(FieldArtTest, LiquidFreezesAndSolidMeltsAtTheCarriedMeltingPoint)
{
    const int i = Form(field, PT_LIQUID, PT_NBLE, 0.9f);
    Simulation &sim = field.Sim();
    EXPECT_EQ(RunUpdate(field, i), 0);
    EXPECT_EQ(sim.parts[i].type, PT_SOLID);
    EXPECT_EQ(sim.parts[i].ctype, PT_NBLE);
    EXPECT_FLOAT_EQ(sim.parts[i].temp, 1.4f);
    EXPECT_EQ(TYP(sim.pmap[100][100]), PT_LIQUID); // the map takes the new form at the next rebuild
    EXPECT_EQ(RunUpdate(field, i), 0);
    EXPECT_EQ(sim.parts[i].type, PT_LIQUID);
    EXPECT_FLOAT_EQ(sim.parts[i].temp, 0.9f);
    ExpectConsistentAfterRebuild(field);
}

// Which form a state-form particle takes after one update, by its ctype and temperature. An element
// without a melting point (IRON, NONE) has no solid form: its liquid never freezes and its solid melts
// at once. A ctype that names no enabled element leaves the particle as it is.
TEST_F(FieldArtTest, StateFormChangesByCarriedElement)
{
    const int disabled = PT_NUM - 1; // no element there
    struct Case
    {
        int form, ctype;
        float temp;
        int becomes;
    };
    const Case cases[] = {
        {PT_LIQUID, PT_NBLE, 0.95f, PT_SOLID}, {PT_SOLID, PT_NBLE, 0.95f, PT_SOLID},
        {PT_LIQUID, PT_NBLE, 1.0f, PT_LIQUID}, {PT_LIQUID, PT_H2, 13.0f, PT_SOLID},
        {PT_LIQUID, PT_IRON, 0.0f, PT_LIQUID}, {PT_SOLID, PT_IRON, 1.0f, PT_LIQUID},
        {PT_SOLID, PT_NONE, 1.0f, PT_LIQUID},  {PT_SOLID, PT_IRON, 0.0f, PT_SOLID},
        {PT_LIQUID, 600, 0.0f, PT_LIQUID},     {PT_SOLID, 600, 500.0f, PT_SOLID},
        {PT_LIQUID, -1, 0.0f, PT_LIQUID},      {PT_SOLID, -1, 500.0f, PT_SOLID},
        {PT_LIQUID, disabled, 0.0f, PT_LIQUID}, {PT_SOLID, disabled, 500.0f, PT_SOLID},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        ASSERT_FALSE(f.Sim().elements[disabled].Enabled);
        const int i = Form(f, c.form, c.ctype, c.temp);
        RunUpdate(f, i);
        EXPECT_EQ(f.Sim().parts[i].type, c.becomes) << "form " << c.form << " ctype " << c.ctype << " at " << c.temp;
        EXPECT_EQ(f.Sim().parts[i].ctype, c.ctype);
        ExpectConsistentAfterRebuild(f);
    }
}

// A ctype of the noble gas disabled by a script counts as no element.
TEST_F(FieldArtTest, StateFormIgnoresADisabledCarriedElement)
{
    const int i = Form(field, PT_LIQUID, PT_NBLE, 0.5f);
    field.Sim().elements[PT_NBLE].Enabled = 0;
    RunUpdate(field, i);
    EXPECT_EQ(field.Sim().parts[i].type, PT_LIQUID);
    EXPECT_FLOAT_EQ(field.Sim().parts[i].temp, 0.5f);
}

// Gas whose ctype names no element drifts about as gas for many frames and leaves the field sound.
TEST_F(FieldArtTest, GasWithAWildCtypeDoesNoHarm)
{
    field.Draw(200, 200, {"ABCD", "DCBA"},
               {{'A', Glyph(PT_GASEOUS).Ctype(600)},
                {'B', Glyph(PT_GASEOUS).Ctype(-7)},
                {'C', Glyph(PT_GASEOUS).Ctype(PT_NUM - 1)},
                {'D', Glyph(PT_GASEOUS).Ctype(0x7FFFFFFF).Temp(5000.0f)}});
    field.Step(120);
    EXPECT_EQ(field.Count(PT_GASEOUS), 8);
}
