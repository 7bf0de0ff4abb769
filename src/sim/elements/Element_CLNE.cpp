/*
 * A solid that keeps producing copies of one element. While its ctype is not usable, Update spends
 * the turn in Learn; once IsSet accepts it, each turn tries for one new particle on a random spot
 * of the 3 x 3 square. The ctype holds the element, and tmp holds the LIFE rule or the material of
 * learnt lava.
 */
#include "sim/elements/Element_CLNE.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_CLNE::Element_CLNE()
{
    Identifier = "DEFAULT_PT_CLNE";
    Name = "CLNE";
    Colour = 0xFFD010;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Clone. Duplicates any particles it touches.";

    Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_DRAWONCTYPE | PROP_NOCTYPEDRAW;

    Element::Update = &Element_CLNE::Update;
}

Element MakeElement_CLNE()
{
    return Element_CLNE();
}

namespace
{
constexpr int LifeRules = 24;

bool IsLifeRule(int v)
{
    return v >= 0 && v < LifeRules;
}

// PT_SPRK, PT_PSCN and PT_NSCN are refused only when powered is true, so the plain clone, which
// passes false, can still learn them.
bool NeverLearnt(int t, bool powered)
{
    switch (t)
    {
    case PT_CLNE:
    case PT_BCLN:
    case PT_PCLN:
    case PT_PBCN:
    case PT_STKM:
    case PT_STKM2:
        return true;
    case PT_SPRK:
    case PT_PSCN:
    case PT_NSCN:
        return powered;
    default:
        return false;
    }
}
}

bool Element_CLNE::ClonesElement(const Simulation *sim, int ctype)
{
    // The range tests come first so that a bad ctype never indexes the element table.
    return ctype > 0 && ctype < PT_NUM && sim->elements[ctype].Enabled;
}

bool Element_CLNE::IsSet(const Simulation *sim, const Particle &clone)
{
    // A LIFE clone whose tmp is 24 or more counts as unset and goes back to learning.
    return ClonesElement(sim, clone.ctype) && (clone.ctype != PT_LIFE || IsLifeRule(clone.tmp));
}

void Element_CLNE::Learn(Simulation *sim, Particle &clone, int x, int y, bool powered)
{
    for (int rx = -1; rx <= 1; rx++)
        for (int ry = -1; ry <= 1; ry++)
        {
            // The neighbours are read without a bounds test, so the clone must lie at least one
            // pixel inside the field.
            int r = sim->photons[y + ry][x + rx];
            if (!r)
                r = sim->pmap[y + ry][x + rx];
            if (!r || NeverLearnt(TYP(r), powered))
                continue;
            clone.ctype = TYP(r);
            // A LIFE neighbour with ctype 3 leaves the clone with ctype PT_LIFE and tmp 3. Other
            // elements leave tmp as it was.
            if (TYP(r) == PT_LAVA || TYP(r) == PT_LIFE)
                clone.tmp = sim->parts[ID(r)].ctype;
        }
}

void Element_CLNE::CloneOne(Simulation *sim, const Particle &clone, int x, int y)
{
    RandomGenerator &rng = sim->rng;
    const int e = clone.ctype;
    if (e == PT_LIGH && !rng.Chance(1, 30))
        return;
    const int dy = rng.Between(-1, 1);
    const int dx = rng.Between(-1, 1);
    // A negative result means nothing was made, so np must be tested before it is used as an
    // index.
    const int np = sim->CreatePart(-1, x + dx, y + dy, e);
    // Lava keeps the material it was learnt with, when that material melts into lava at all.
    if (np >= 0 && e == PT_LAVA && clone.tmp > 0 && clone.tmp < PT_NUM &&
        sim->elements[clone.tmp].HighTemperatureTransition == PT_LAVA)
        sim->parts[np].ctype = clone.tmp;
}

int Element_CLNE::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &self = parts[i];
    if (!IsSet(sim, self))
    {
        // Learning takes the whole turn: nothing is made before the next frame.
        Learn(sim, self, x, y, false);
        return 0;
    }
    // LIFE bypasses CloneOne because its rule must go to CreatePart as the extra argument.
    if (self.ctype != PT_LIFE)
    {
        CloneOne(sim, self, x, y);
        return 0;
    }
    RandomGenerator &rng = sim->rng;
    const int dy = rng.Between(-1, 1);
    const int dx = rng.Between(-1, 1);
    sim->CreatePart(-1, x + dx, y + dy, PT_LIFE, self.tmp);
    return 0;
}
