// Radioactive materials: fissile decay of URAN and PLUT (and their state forms), waste, polonium and
// isotope-Z.
#include "sim/elements/ElementCalls.h"

namespace
{
// The update of the particle at (x, y), without the field check (loops check once at their end).
int UpdateOnce(FieldArt &field, int x, int y)
{
    Simulation &sim = field.Sim();
    const int i = field.IndexAt(x, y);
    // A negative index means no particle was found at the pixel; returning 0 here keeps it from
    // being used to index parts.
    return i < 0 ? 0 : sim.elements[sim.parts[i].type].Update(&sim, i, x, y, 0, 0, sim.parts, sim.pmap);
}

// Runs the update at (x, y) until the predicate holds; the number of updates, or -1 after the limit.
template <class Pred> int UpdateUntil(FieldArt &field, int x, int y, int limit, Pred pred)
{
    // The predicate is tested after each update, not before the first, so success returns 1 to
    // limit and callers can simply test for a result above 0.
    for (int k = 1; k <= limit; k++)
    {
        UpdateOnce(field, x, y);
        if (pred())
        {
            ExpectFieldConsistent(field.Sim());
            return k;
        }
    }
    ExpectFieldConsistent(field.Sim());
    return -1;
}

bool SameGenerator(const RandomGenerator &a, const RandomGenerator &b)
{
    // Both state words must match, so equality across an update means that it drew no random
    // number.
    return a.s0 == b.s0 && a.s1 == b.s1;
}
}

TEST_F(FieldArtTest, SpentFuelBecomesWasteWithAFreshBudget)
{
    struct Case
    {
        // A nonzero ctype marks a state form: LAVA of PLUT stays LAVA and only its ctype turns to
        // RWASTE, while plain PLUT changes its type.
        int type, ctype, budget;
        int newType, newCtype, newBudget;
    } cases[] = {
        {PT_URAN, 0, 0, PT_RWASTE, 0, 0x80000},
        {PT_PLUT, 0, -3, PT_RWASTE, 0, 0x100000},
        {PT_LAVA, PT_PLUT, 0, PT_LAVA, PT_RWASTE, 0x100000},
        {PT_GASEOUS, PT_URAN, 0, PT_GASEOUS, PT_RWASTE, 0x80000},
    };
    int x = 40;
    for (const Case &c : cases)
    {
        Glyph g = Glyph(c.type).Tmp(c.budget).Temp(325.9f);
        if (c.ctype)
            g.Ctype(c.ctype);
        field.Put(x, 100, g);
        // The loop runs the fuel's own update for its state forms.
        const int i = field.IndexAt(x, 100);
        const int t = c.ctype ? c.ctype : c.type;
        field.Sim().elements[t].Update(&field.Sim(), i, x, 100, 0, 0, field.Sim().parts, field.Sim().pmap);
        EXPECT_EQ(field.TypeAt(x, 100), c.newType) << c.type;
        EXPECT_EQ(field.CtypeAt(x, 100), c.newCtype) << c.type;
        // The same update may already have spent one unit.
        EXPECT_GE(field.TmpAt(x, 100), c.newBudget - 1) << c.type;
        // For URAN the fresh budget 0x80000 is 524288, so 524287 and 524288 both pass.
        EXPECT_LE(field.TmpAt(x, 100), c.newBudget) << c.type;
        // The change to waste drops the fraction of the temperature: 325.9 must become exactly
        // 325.0, where rounding would give 326.
        EXPECT_EQ(field.TempAt(x, 100), 325.0f) << c.type;
        x += 20;
    }
    ExpectFieldConsistent(field.Sim());
}

TEST_F(FieldArtTest, NearlySpentFuelEmitsAWarmGammaRay)
{
    struct Case
    {
        int type;
        float gammaTemp;
    } cases[] = {{PT_URAN, 5.0f}, {PT_PLUT, 10.0f}, {PT_RWASTE, 10.0f}};
    int x = 40;
    for (const Case &c : cases)
    {
        // Waste emits in proportion to its budget, fuel the less likely the more it has left.
        const int budget = c.type == PT_RWASTE ? 20000000 : 1;
        field.Put(x, 100, Glyph(c.type).Tmp(budget));
        const int k = UpdateUntil(field, x, 100, 1000, [&] { return field.Count(PT_GAMMA) > 0; });
        ASSERT_GT(k, 0) << c.type;
        // UpdateUntil stops at the update that emitted, so exactly one unit is gone: fuel falls
        // from 1 to 0, waste from 20000000 to 19999999.
        EXPECT_EQ(field.TmpAt(x, 100), budget - 1) << c.type;
        // No simulation step has moved the ray yet, so it is still in the photon map at the
        // emitter's own pixel. The map is indexed by row, then column.
        const int e = field.Sim().photons[100][x];
        ASSERT_NE(e, 0);
        EXPECT_EQ(TYP(e), PT_GAMMA);
        EXPECT_EQ(field.Sim().parts[ID(e)].temp, c.gammaTemp) << c.type;
        // The predicate counts GAMMA in the whole field. A ray left over from this case would end
        // the next search after its first update, whether or not that material had emitted.
        field.Sim().KillPart(ID(e));
        x += 20;
    }
}

TEST_F(FieldArtTest, WasteAndOverfullFuelNeverEmitOrDraw)
{
    struct Case
    {
        int type, budget;
        bool draws;
    } cases[] = {
        {PT_RWASTE, 0, true},         // draws, never emits
        {PT_RWASTE, -5, false},       // a negative chance draws nothing
        {PT_URAN, 529289, false},     // a budget above the chance base
        {PT_PLUT, 1068577, false},
    };
    int x = 40;
    for (const Case &c : cases)
    {
        field.Put(x, 100, Glyph(c.type).Tmp(c.budget));
        for (int k = 0; k < 500; k++)
        {
            // The generator is copied before every update, so each of the 500 is judged by itself:
            // waste at 0 must draw each time, the other cases not once.
            const RandomGenerator before = field.Sim().rng;
            UpdateOnce(field, x, 100);
            EXPECT_EQ(SameGenerator(before, field.Sim().rng), !c.draws) << c.type << " " << c.budget;
        }
        EXPECT_EQ(field.TmpAt(x, 100), c.budget);
        x += 20;
    }
    EXPECT_EQ(field.Count(PT_GAMMA), 0);
}

TEST_F(FieldArtTest, PhotonOnPoloniumInducesANeutronOnItsPath)
{
    const int polo = field.Put(100, 100, Glyph(PT_POLO).Tmp(3).Temp(390.0f));
    // The photon is kept in the photon map and the polonium in pmap, which lets both occupy the
    // same pixel.
    const int phot = field.Put(100, 100, Glyph(PT_PHOT).Temp(400.0f));
    Simulation &sim = field.Sim();
    sim.parts[phot].vx = 1.5f;
    sim.parts[phot].vy = -0.5f;
    const int k = UpdateUntil(field, 100, 100, 2000, [&] { return field.Count(PT_NEUT) > 0; });
    ASSERT_GT(k, 0);
    // The photon's temperature counts twice: (600 + 390 + 800) / 3 is about 596.67. The checks
    // below compare exactly, so the factor is written as a float constant; a true division could
    // differ in the last bit.
    const float v = (600.0f + 390.0f + 2.0f * 400.0f) * 0.33333334f;
    EXPECT_EQ(sim.parts[polo].temp, v);
    EXPECT_EQ(sim.parts[phot].temp, v);
    EXPECT_EQ(sim.parts[polo].tmp, 4);
    EXPECT_EQ(sim.parts[polo].life, 15);
    // The new neutron has taken the photon's entry in the map, which is why the entry is put back
    // by hand further down.
    const int n = ID(sim.photons[100][100]);
    EXPECT_EQ(sim.parts[n].type, PT_NEUT);
    EXPECT_EQ(sim.parts[n].temp, v);
    EXPECT_EQ(sim.parts[n].vx, 1.5f);
    EXPECT_EQ(sim.parts[n].vy, -0.5f);

    // While it rests (life above 0) it emits nothing.
    sim.KillPart(n);
    sim.photons[100][100] = PMAP(phot, PT_PHOT); // as the next map rebuild would
    for (int j = 0; j < 300; j++)
        UpdateOnce(field, 100, 100);
    EXPECT_EQ(field.Count(PT_NEUT), 0);
}

TEST_F(FieldArtTest, PoloniumEmitsSpontaneouslyOnlyOnce)
{
    Simulation &sim = field.Sim();
    const int polo = field.Put(100, 100, PT_POLO);
    int updates = 0;
    while (field.Count(PT_NEUT) == 0 && updates < 200000)
    {
        // The polonium is updated by its index, so the result does not depend on what a lookup at
        // the pixel would find.
        sim.elements[PT_POLO].Update(&sim, polo, 100, 100, 0, 0, sim.parts, sim.pmap);
        updates++;
    }
    ASSERT_EQ(field.Count(PT_NEUT), 1);
    EXPECT_EQ(sim.parts[polo].tmp, 1);
    // With the first neutron removed, a count of 0 at the end proves that no second one was made.
    sim.KillPart(ID(sim.photons[100][100]));
    for (int k = 0; k < 100000; k++)
    {
        // Clearing life cancels the rest after an emission, leaving the raised tmp as what must
        // hold back a second neutron. Without this line the rest alone could make the test pass.
        sim.parts[polo].life = 0;
        sim.elements[PT_POLO].Update(&sim, polo, 100, 100, 0, 0, sim.parts, sim.pmap);
    }
    EXPECT_EQ(field.Count(PT_NEUT), 0);
}

TEST_F(FieldArtTest, PoloniumSwallowsTenProtonsAndBecomesPlutonium)
{
    Simulation &sim = field.Sim();
    const int polo = field.Put(100, 100, Glyph(PT_POLO).Tmp(5).Temp(400.0f));
    for (int k = 0; k < 10; k++)
    {
        field.Put(100, 100, PT_PROT);
        EXPECT_EQ(UpdateAt(field, 100, 100), 0);
        EXPECT_EQ(field.Count(PT_PROT), 0);
    }
    // The tenth proton only completes the count. The change to PLUT comes in the next update,
    // which needs no proton and returns 1 instead of 0.
    EXPECT_EQ(sim.parts[polo].tmp2, 10);
    EXPECT_EQ(sim.parts[polo].type, PT_POLO);
    EXPECT_EQ(UpdateAt(field, 100, 100), 1);
    EXPECT_EQ(sim.parts[polo].type, PT_PLUT);
    // The tmp of 5 is carried over from the polonium and now serves as the plutonium's fuel
    // budget.
    EXPECT_EQ(sim.parts[polo].tmp, 5); // an almost spent budget
    EXPECT_FLOAT_EQ(sim.parts[polo].temp, (400.0f + 600.0f) * 0.5f);
}

TEST_F(FieldArtTest, IsotopeZDecaysIntoPhotonsOnlyUnderSuction)
{
    struct Case
    {
        int type;
        float pressure;
        bool decays;
    } cases[] = {{PT_ISOZ, -0.2f, false}, {PT_ISOZ, 5.0f, false}, {PT_ISOZ, -300.0f, true}, {PT_ISZS, -300.0f, true}};
    for (const Case &c : cases)
    {
        // Each case gets its own field, so neither the pressure nor a photon from an earlier case
        // carries over.
        FieldArt f;
        f.Put(100, 100, c.type);
        // Pressure is stored per cell, not per pixel. Only the element's update runs afterwards,
        // without a simulation step, so the value is set once for all 3000 tries.
        f.Sim().pressure[100 / CELL][100 / CELL] = c.pressure;
        const int k = UpdateUntil(f, 100, 100, 3000, [&] { return f.TypeAt(100, 100) == PT_PHOT; });
        // Running into the limit gives -1, the expected result for -0.2 as well: slight suction is
        // not enough.
        EXPECT_EQ(k > 0, c.decays) << c.type << " " << c.pressure;
        if (k > 0)
        {
            const Particle *made = f.PartAt(100, 100);
            ASSERT_NE(made, nullptr);
            const Particle &p = *made;
            const float speed = std::sqrt(p.vx * p.vx + p.vy * p.vy);
            EXPECT_GE(speed, 1.0f);
            EXPECT_LE(speed, 2.8f);
        }
    }
}
