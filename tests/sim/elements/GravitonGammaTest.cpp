// Gravitons write point masses; gamma rays carry heat into what absorbs them.
#include "sim/elements/ElementCalls.h"

namespace
{
float MassAt(FieldArt &field, int x, int y)
{
    return field.Sim().gravMap[(y / CELL) * CELL_COLUMNS + x / CELL];
}

int RunAt(Simulation &sim, int i)
{
    const Particle &p = sim.parts[i];
    const int x = int(p.x + 0.5f), y = int(p.y + 0.5f);
    return sim.elements[p.type].Update(&sim, i, x, y, 0, 0, sim.parts, sim.pmap);
}
}

TEST_F(FieldArtTest, GravitonWritesItsClampedStrengthAsMass)
{
    struct Case
    {
        int tmp, keptTmp;
        float mass;
    } cases[] = {{250, 100, 20.0f}, {-100, -100, -20.0f}, {-99, -99, -19.8f}, {7, 7, 1.4f}, {0, 0, 0.0f}};
    int x = 40;
    for (const Case &c : cases)
    {
        field.Sim().gravMap[(100 / CELL) * CELL_COLUMNS + x / CELL] = 3.0f;
        const int i = field.Put(x, 100, Glyph(PT_GRVT).Tmp(c.tmp));
        EXPECT_EQ(RunAt(field.Sim(), i), 0);
        EXPECT_EQ(field.Sim().parts[i].tmp, c.keptTmp);
        EXPECT_FLOAT_EQ(MassAt(field, x, 100), c.mass) << c.tmp;
        x += 20;
    }

    // Two in one cell: the later one decides, the values do not add up.
    const int a = field.Put(300, 100, Glyph(PT_GRVT).Tmp(50));
    const int b = field.Put(301, 100, Glyph(PT_GRVT).Tmp(-50));
    RunAt(field.Sim(), a);
    RunAt(field.Sim(), b);
    EXPECT_FLOAT_EQ(MassAt(field, 300, 100), -10.0f);
}

TEST_F(FieldArtTest, GammaRayAbsorbedByWhatItPassesThrough)
{
    Simulation &sim = field.Sim();
    // Certain or impossible absorption, so one update tells.
    sim.elements[PT_URAN].GammaAbsorption = 400.0f;
    sim.elements[PT_LAVA].GammaAbsorption = 0.0f;
    struct Case
    {
        int type, ctype;
        bool absorbed;
    } cases[] = {
        {0, 0, false},            // empty space
        {PT_DMND, 0, true},       // 1000: always
        {PT_LAVA, PT_URAN, true}, // molten uranium absorbs as uranium
        {PT_LAVA, 600, false},    // a ctype naming no element: the lava's own
        {PT_LAVA, 0, false},      // element 0 absorbs nothing
    };
    int x = 40;
    for (const Case &c : cases)
    {
        int under = -1;
        if (c.type)
            under = field.Put(x, 100, Glyph(c.type).Ctype(c.ctype).Temp(300.0f));
        const int g = field.Put(x, 100, Glyph(PT_GAMMA).Temp(3.0f));
        EXPECT_EQ(RunAt(sim, g), 0);
        EXPECT_EQ(sim.parts[g].type == 0, c.absorbed) << c.type << " " << c.ctype;
        if (under >= 0)
        {
            EXPECT_FLOAT_EQ(sim.parts[under].temp, c.absorbed ? 303.0f : 300.0f) << c.type;
        }
        x += 20;
    }
    ExpectFieldConsistent(sim);

    // GAS absorbs 5 in 400.
    int absorbed = 0;
    FieldArt gas;
    gas.Put(100, 100, PT_GAS);
    for (int k = 0; k < 8000; k++)
    {
        const int g = gas.Put(100, 100, PT_GAMMA);
        RunAt(gas.Sim(), g);
        if (gas.Sim().parts[g].type)
            gas.Sim().KillPart(g);
        else
            absorbed++;
    }
    EXPECT_GT(absorbed, 60);  // expected 100 of 8000
    EXPECT_LT(absorbed, 150);
}

TEST_F(FieldArtTest, GammaPassesWhereTheRecordSaysSo)
{
    Simulation &sim = field.Sim();
    EXPECT_EQ(sim.can_move[PT_GAMMA][PT_ISOZ], 2);
    EXPECT_EQ(sim.can_move[PT_GAMMA][PT_PLUT], 2); // neutron-passable lets gamma pass too
}
