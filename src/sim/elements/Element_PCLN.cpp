#include "sim/elements/Element_PCLN.h"
#include <algorithm>
#include "sim/Simulation.h"
#include "sim/elements/Element_CLNE.h"
#include "sim/elements/Element_PVOD.h"

Element_PCLN::Element_PCLN()
{
    Identifier = "DEFAULT_PT_PCLN";
    Name = "PCLN";
    Colour = 0x3B3B0A;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Powered clone. When activated, duplicates any particles it touches.";

    Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;

    Element::Update = &Element_PCLN::Update;
    Element::Graphics = &Element_PCLN::Graphics;
}

Element MakeElement_PCLN()
{
    return Element_PCLN();
}

namespace
{
void Photon(Simulation *sim, int i, int x, int y, int vx, int vy)
{
    const int np = sim->CreatePart(-1, x, y, PT_PHOT);
    if (np < 0)
        return;
    Particle &photon = sim->parts[np];
    photon.vx = float(vx);
    photon.vy = float(vy);
    // The particle loop has yet to reach it: it must not move before its first full frame.
    if (np > i)
        photon.flags |= FLAG_SKIPMOVE;
}
}

void Element_PCLN::Emit(Simulation *sim, int i, int x, int y)
{
    const Particle &self = sim->parts[i];
    if (self.ctype == PT_PHOT)
    {
        for (int k = -1; k <= 1; k++)
        {
            Photon(sim, i, x + k, y - 1, 3 * k, -3);
            if (k)
                Photon(sim, i, x + k, y, 3 * k, 0);
            Photon(sim, i, x + k, y + 1, 3 * k, 3);
        }
    }
    else if (self.ctype == PT_LIFE)
    {
        // The rule index goes to the creation as its variant, which refuses an index outside the rules.
        const int rule = self.tmp;
        for (int k = -1; k <= 1; k++)
            for (int m = -1; m <= 1; m++)
                sim->CreatePart(-1, x + k, y + m, PT_LIFE, rule);
    }
    else
        Element_CLNE::CloneOne(sim, self, x, y);
}

int Element_PCLN::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    Element_PVOD::SwitchByNeighbours(self, PT_PCLN, x, y, parts, pmap);
    if (!Element_CLNE::IsSet(sim, self))
    {
        // Unlike CLNE, a powered clone may learn and make in the same frame.
        Element_CLNE::Learn(sim, self, x, y, true);
        if (!Element_CLNE::ClonesElement(sim, self.ctype))
            return 0;
    }
    if (self.life == 10)
        Emit(sim, i, x, y);
    return 0;
}

int Element_PCLN::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *, int *, int *, int *, int *)
{
    // A life far below 0 takes both channels to 0 once the renderer limits them, as -100 already does.
    const int v = 10 * std::clamp(cpart->life, -100, 10);
    *colR += v;
    *colG += v;
    return 0;
}
