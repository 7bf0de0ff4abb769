// The looks of the elements of tests/sim/elements/PortalTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <cmath>
#include "core/RandomGenerator.h"
#include "sim/Snapshot.h"
#include "sim/elements/ElementCalls.h"
#include "sim/elements/Element_PRTI.h"
#include "ElementCallsGraphics.h"

namespace
{
// Runs one update of whatever particle the map holds at (x, y), without stepping the rest of the
// field. The map entry is not checked, so the caller must have put a particle there first.
int RunAt(Simulation &sim, int x, int y)
{
    const int i = ID(sim.pmap[y][x]);
    return sim.elements[sim.parts[i].type].Update(&sim, i, x, y, 0, 0, sim.parts, sim.pmap);
}

TEST_F(FieldArtTest, PortalOrbitsAndLooks)
{
    Simulation &sim = field.Sim();
    field.Put(100, 100, PT_PRTI);
    field.Put(200, 100, PT_PRTO);
    RunAt(sim, 100, 100);
    RunAt(sim, 200, 100);
    // Life packs four radii and ctype four angles, one byte each. They are read after a first
    // update, so that the second has a known start to be compared with.
    int rin[4], ain[4], rout[4], aout[4];
    Simulation::UnpackBytes4x2(field.LifeAt(100, 100), field.CtypeAt(100, 100), rin, ain);
    Simulation::UnpackBytes4x2(field.LifeAt(200, 100), field.CtypeAt(200, 100), rout, aout);
    for (int k = 0; k < 4; k++)
    {
        EXPECT_LE(ain[k], 254);
        EXPECT_LE(aout[k], 254);
    }
    // Inwards for PRTI, outwards for PRTO.
    RunAt(sim, 100, 100);
    RunAt(sim, 200, 100);
    int rin2[4], ain2[4], rout2[4], aout2[4];
    Simulation::UnpackBytes4x2(field.LifeAt(100, 100), field.CtypeAt(100, 100), rin2, ain2);
    Simulation::UnpackBytes4x2(field.LifeAt(200, 100), field.CtypeAt(200, 100), rout2, aout2);
    for (int k = 0; k < 4; k++)
    {
        // Only orbits with room for a whole step are compared: 14 shrinks to 2, and 238 grows to
        // 254, the highest value allowed above. Orbits nearer the end are left out, as the plain
        // step need not hold there.
        if (rin[k] >= 14)
        {
            EXPECT_EQ(rin2[k], rin[k] - 12);
        }
        if (rout[k] <= 238)
        {
            EXPECT_EQ(rout2[k], rout[k] + 16);
        }
    }

    // A zeroed particle is enough because both looks are cached, so they may depend on the type
    // alone.
    Particle p{};
    p.type = PT_PRTI;
    CalledLook in = DrawParticle(sim, p);
    EXPECT_EQ(in.pixelMode, PMODE_ADD | EFFECT_GRAVIN | EFFECT_DBGLINES);
    EXPECT_EQ(in.fireA, 8);
    EXPECT_EQ(in.fireR, 255);
    EXPECT_EQ(in.cached, 1);
    p.type = PT_PRTO;
    CalledLook out = DrawParticle(sim, p);
    EXPECT_EQ(out.pixelMode, PMODE_ADD | EFFECT_GRAVOUT | EFFECT_DBGLINES);
    EXPECT_EQ(out.fireB, 255);
    EXPECT_EQ(out.cached, 1);
}
}
