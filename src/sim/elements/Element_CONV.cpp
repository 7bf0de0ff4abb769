/*
 * A solid that turns its neighbours into one learnt element. Update splits ctype into the element
 * in the low bits and the variant above them. If that names something usable it calls Convert,
 * otherwise Learn, so learning and converting never share a turn. An optional filter in tmp limits
 * which neighbours Convert may take.
 */
#include "sim/elements/Element_CONV.h"
#include "sim/Simulation.h"

Element_CONV::Element_CONV()
{
    Identifier = "DEFAULT_PT_CONV";
    Name = "CONV";
    Colour = 0x0AAB0A;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Converter. Converts everything into whatever it first touches.";

    Properties = TYPE_SOLID | PROP_DRAWONCTYPE | PROP_NOCTYPEDRAW;

    Element::Update = &Element_CONV::Update;
}

Element MakeElement_CONV()
{
    return Element_CONV();
}

namespace
{
// Clones, stickmen and converters are never learnt.
bool Learnable(int type)
{
    switch (type)
    {
    case PT_CLNE:
    case PT_STKM:
    case PT_PCLN:
    case PT_STKM2:
    case PT_PBCN:
    case PT_CONV:
    case PT_BCLN:
        return false;
    default:
        return true;
    }
}

// The particle that a filter f (0: any) lets the converter take at (cx, cy): a photon before what lies
// under it; 0 when none.
int Victim(const Simulation *sim, int cx, int cy, int f)
{
    const int photon = sim->photons[cy][cx], under = sim->pmap[cy][cx];
    if (photon)
    {
        if (!f || TYP(photon) == f)
            return photon;
        // The filter is not 0 here, so an empty cell, whose type is 0, cannot match it.
        return TYP(under) == f ? under : 0;
    }
    return under && (!f || TYP(under) == f) ? under : 0;
}

void Convert(Simulation *sim, int x, int y, int target, int variant, int f)
{
    for (int cx = x - 1; cx <= x + 1; cx++)
        for (int cy = y - 1; cy <= y + 1; cy++)
        {
            // This must precede Victim, which reads both maps without a bounds test.
            if (!Simulation::InField(cx, cy))
                continue;
            const int v = Victim(sim, cx, cy, f);
            const int t = TYP(v);
            // Neighbours already of the target type are skipped, so they are not made anew every
            // turn. For LIFE this also spares cells that follow another rule.
            if (!v || t == PT_CONV || t == PT_DMND || t == target)
                continue;
            // Passing the victim's own index replaces it in its slot.
            sim->CreatePart(ID(v), cx, cy, target, variant);
        }
}

void Learn(Simulation *sim, Particle &self, int x, int y)
{
    for (int cx = x - 1; cx <= x + 1; cx++)
        for (int cy = y - 1; cy <= y + 1; cy++)
        {
            // The loop does not stop at a match, so the last learnable neighbour wins. A photon
            // hides the particle under it.
            const int v = sim->photons[cy][cx] ? sim->photons[cy][cx] : sim->pmap[cy][cx];
            if (!v || !Learnable(TYP(v)))
                continue;
            self.ctype = TYP(v);
            // Rule 3 is stored as 3 << PMAPBITS with PT_LIFE in the low bits. The shift is done
            // unsigned so that a negative ctype is still well defined.
            if (TYP(v) == PT_LIFE)
                self.ctype = int(unsigned(sim->parts[ID(v)].ctype) << PMAPBITS) | PT_LIFE;
        }
}
}

int Element_CONV::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &self = parts[i];
    const int target = self.ctype & PMAPMASK;
    // The LIFE test compares the whole ctype: rule 23 with PT_LIFE in the low bits is still below
    // 24 << PMAPBITS, while rule 24 is not and sends the converter back to learning.
    const bool converting = target > 0 && sim->elements[target].Enabled && target != PT_CONV &&
                            (target != PT_LIFE || self.ctype < (24 << PMAPBITS));
    if (!converting)
    {
        Learn(sim, self, x, y);
        return 0;
    }
    // Only a filter naming an enabled element: a negative tmp must not index the records.
    const int f = self.tmp >= 1 && self.tmp < PT_NUM && sim->elements[self.tmp].Enabled ? self.tmp : 0;
    Convert(sim, x, y, target, self.ctype >> PMAPBITS, f);
    return 0;
}
