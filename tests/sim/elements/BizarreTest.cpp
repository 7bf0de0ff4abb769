// BIZR, BIZRG and BIZRS: state changes the wrong way round, painting what they touch with their
// decoration, and the colour of the wavelength mask.
#include <gtest/gtest.h>
#include "sim/elements/ElementCalls.h"

namespace
{
constexpr int X0 = 100, Y0 = 100;
constexpr unsigned OpaqueRed = 0xFFFF0000u;
}

// Cooled, the liquid turns to gas; heated, to solid; the gas and the solid turn back at the other end.
// Decoration and wavelength mask go along.
TEST(Bizarre, ChangesStateTheWrongWayRound)
{
    struct Case
    {
        int type;
        float temp;
        int becomes;
    };
    const Case cases[] = {
        {PT_BIZR, 450.0f, PT_BIZRS}, {PT_BIZR, 90.0f, PT_BIZRG},  {PT_BIZR, 295.15f, PT_BIZR},
        {PT_BIZRG, 150.0f, PT_BIZR}, {PT_BIZRG, 50.0f, PT_BIZRG}, {PT_BIZRS, 300.0f, PT_BIZR},
        {PT_BIZRS, 595.15f, PT_BIZRS},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.temp);
        FieldArt field;
        // In a cup of the same temperature, so that it neither flows away nor exchanges heat.
        field.Draw(X0 - 1, Y0, {"D.D", "DDD"}, {{'D', Glyph(PT_DMND).Temp(c.temp)}});
        const int i = field.Put(X0, Y0, Glyph(c.type).Temp(c.temp).Ctype(0x1234));
        Particle &p = field.Sim().parts[i];
        p.dcolour = OpaqueRed;
        // The transition is tested on the frames in which the particle exchanges heat (a chance per frame).
        field.StepUntil(300, [&] { return p.type != c.type; });
        EXPECT_EQ(p.type, c.becomes);
        EXPECT_EQ(p.dcolour, OpaqueRed);
        EXPECT_EQ(p.ctype, 0x1234);
    }
}

// The worked case: 255 x 0.050000012 truncated is 12, alpha included.
TEST_F(FieldArtTest, BizarrePaintsAnUndecoratedNeighbourFivePercentPerFrame)
{
    const int sand = field.Draw(X0, Y0, {"BS"}, {{'B', PT_BIZR}, {'S', PT_SAND}});
    field.Sim().parts[field.IndexAt(X0, Y0)].dcolour = OpaqueRed;
    field.Step(1);
    EXPECT_EQ(field.Sim().parts[sand].dcolour, 0x0C0C0000u);
}

// Resting in a diamond cup, a decorated drop paints the cup within two pixels towards its colour and
// leaves the diamond further away and its own kind alone. Each step is truncated, so a channel stops
// where 5 % of the remaining way is less than one: 19 short of the drop's value, here at 0xEC0D2DCD.
TEST_F(FieldArtTest, BizarrePaintsWhatItTouchesButNotItsOwnKind)
{
    field.Draw(X0, Y0,
               {"D.....D",
                "DD...DD",
                "DDBQDDD",
                "DDDDDDD"},
               {{'D', PT_DMND}, {'B', PT_BIZR}, {'Q', PT_BIZRS}});
    Simulation &sim = field.Sim();
    const Point b = field.At('B'), q = field.At('Q');
    sim.parts[field.IndexAt(b.x, b.y)].dcolour = 0xFF2040E0u;
    field.Step(200);
    ASSERT_EQ(field.TypeAt(b), PT_BIZR);
    EXPECT_EQ(sim.parts[field.IndexAt(q.x, q.y)].dcolour, 0u); // its own kind is never painted
    for (Point p : {Point{b.x - 1, b.y}, Point{b.x, b.y + 1}, Point{b.x - 2, b.y + 1}, Point{b.x + 2, b.y + 1}})
        EXPECT_EQ(sim.parts[field.IndexAt(p.x, p.y)].dcolour, 0xEC0D2DCDu) << p.x << "," << p.y;
    EXPECT_EQ(sim.parts[field.IndexAt(X0 + 6, Y0)].dcolour, 0u); // out of reach
}

TEST(Bizarre, TwoOfTheFamilyNeverPaintEachOther)
{
    FieldArt field;
    field.Draw(X0, Y0, {"BGS"}, {{'B', PT_BIZR}, {'G', PT_BIZRG}, {'S', PT_BIZRS}});
    Simulation &sim = field.Sim();
    const unsigned colours[3] = {0xFF0000FFu, 0x8000FF00u, 0x40FF0000u};
    for (int k = 0; k < 3; k++)
        sim.parts[field.IndexAt(X0 + k, Y0)].dcolour = colours[k];
    for (int k = 0; k < 3; k++)
        UpdateAt(field, X0 + k, Y0);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(sim.parts[field.IndexAt(X0 + k, Y0)].dcolour, colours[k]);
}

TEST(Bizarre, UndecoratedChangesNoNeighbour)
{
    FieldArt field;
    field.Draw(X0, Y0, {"SBS"}, {{'B', PT_BIZR}, {'S', PT_DMND}});
    Simulation &sim = field.Sim();
    sim.parts[field.IndexAt(X0 + 2, Y0)].dcolour = 0x80112233u;
    UpdateAt(field, X0 + 1, Y0);
    EXPECT_EQ(sim.parts[field.IndexAt(X0, Y0)].dcolour, 0u);
    EXPECT_EQ(sim.parts[field.IndexAt(X0 + 2, Y0)].dcolour, 0x80112233u);
}
