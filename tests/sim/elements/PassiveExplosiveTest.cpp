// The passive explosives (GUNP, NITR, PLEX, THRM, RBDM, LRBD) have no code of their own: what their records
// make the particle loop, fire and lightning do with them.
#include <gtest/gtest.h>
#include "sim/elements/LightTestSupport.h"

TEST(PassiveExplosives, PressureSensitiveOnlyAbove2Point5)
{
    struct Case
    {
        int type;
        float pressure;
        bool fires;
    } cases[] = {{PT_NITR, 2.5f, false}, {PT_NITR, 2.51f, true}, {PT_PLEX, 2.5f, false}, {PT_PLEX, 3.0f, true},
                 {PT_GUNP, 50.0f, false}, {PT_RBDM, 50.0f, false}};
    for (const Case &c : cases)
    {
        FieldArt field;
        Simulation &sim = field.Sim();
        sim.gravityMode = 1;
        const int i = field.Put(102, 102, c.type);
        // Set after the frame's air step, which would spread it before the particle sees it.
        sim.BeginFrame();
        sim.pressure[102 / CELL][102 / CELL] = c.pressure;
        sim.UpdateParticleRange(0, MAX_PARTICLES);
        const Particle &p = sim.parts[i];
        EXPECT_EQ(p.type == PT_FIRE, c.fires) << c.type << " at " << c.pressure;
        if (c.fires)
        {
            EXPECT_GE(p.life, 180);
            EXPECT_LE(p.life, 259);
            EXPECT_FLOAT_EQ(sim.pressure[102 / CELL][102 / CELL], c.pressure + 0.5f);
        }
    }
}

TEST(PassiveExplosives, TemperatureTransitions)
{
    struct Case
    {
        int type;
        float temp;
        int becomes;
    } cases[] = {
        {PT_GUNP, 674.0f, PT_FIRE}, {PT_GUNP, 600.0f, PT_GUNP}, {PT_NITR, 674.0f, PT_FIRE}, {PT_PLEX, 674.0f, PT_FIRE},
        {PT_RBDM, 313.0f, PT_LRBD}, {PT_RBDM, 300.0f, PT_RBDM}, {PT_LRBD, 310.0f, PT_RBDM}, {PT_LRBD, 962.0f, PT_FIRE},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        const int i = field.Put(200, 200, Glyph(c.type).Temp(c.temp));
        field.Sim().gravityMode = 1;
        // The loop tests the limits on the frames the particle exchanges heat, a matter of chance.
        field.StepUntil(100, [&] { return field.Sim().parts[i].type != c.type; });
        EXPECT_EQ(field.Sim().parts[i].type, c.becomes) << c.type << " at " << c.temp;
    }
}

// A flame walled in by fuel has no empty cell beside it: only an explosive fuel is lit.
TEST(PassiveExplosives, FlameLightsGunpowderWithoutAnEmptyCell)
{
    for (int fuel : {PT_GUNP, PT_GAS})
    {
        FieldArt field;
        Simulation &sim = field.Sim();
        const int fire = field.Put(101, 101, Glyph(PT_FIRE).Life(200));
        field.Draw(100, 100, {"FFF", "F F", "FFF"}, {{'F', fuel}});
        int lit = 0;
        for (int run = 0; run < 40 && sim.parts[fire].type == PT_FIRE; run++)
        {
            RunUpdate(field, fire);
            lit = 0;
            for (Point p : field.AllAt('F'))
                lit += field.TypeAt(p) == PT_FIRE;
            if (lit)
                break;
        }
        EXPECT_EQ(lit > 0, fuel == PT_GUNP) << fuel;
    }
}

// Thermite has no flammability: lightning heats it but never sets it alight.
TEST_F(FieldArtTest, LightningDoesNotLightThermite)
{
    field.Draw(99, 99, {"TTTTT", "T   T", "T   T", "T   T", "TTTTT"}, {{'T', PT_THRM}});
    for (int run = 0; run < 20; run++)
    {
        const int bolt = field.Sim().CreatePart(-3, 101, 101, PT_LIGH, 10);
        ASSERT_GE(bolt, 0);
        field.Sim().parts[bolt].tmp2 = -1;
        RunUpdate(field, bolt);
    }
    EXPECT_EQ(field.Count(PT_THRM), 16);
    EXPECT_GT(field.TempAt(99, 99), 1000.0f);
}

// Rubidium conducts a spark without catching fire from it.
TEST_F(FieldArtTest, RubidiumConductsWithoutBurning)
{
    field.Sim().gravityMode = 1;
    field.Draw(100, 100, {"SRRRRRRRRR"}, {{'S', Glyph(PT_SPRK).Ctype(PT_RBDM)}, {'R', PT_RBDM}});
    bool reached = false;
    for (int k = 0; k < 30 && !reached; k++)
    {
        field.Step(1);
        reached = field.TypeAt(109, 100) == PT_SPRK;
    }
    EXPECT_TRUE(reached);
    EXPECT_EQ(field.Count(PT_FIRE), 0);
}
