#include "sim/elements/Element_PBCN.h"
#include <algorithm>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_CLNE.h"
#include "sim/elements/Element_PCLN.h"
#include "sim/elements/Element_PUMP.h"

Element_PBCN::Element_PBCN()
{
    Identifier = "DEFAULT_PT_PBCN";
    Name = "PBCN";
    Colour = 0x3B1D0A;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.97f;
    Loss = 0.5f;
    Hardness = 12;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Powered breakable clone.";

    Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;

    Element::Update = &Element_PBCN::Update;
    Element::Graphics = &Element_PBCN::Graphics;
}

Element MakeElement_PBCN()
{
    return Element_PBCN();
}

int Element_PBCN::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    const int cx = x / CELL, cy = y / CELL;
    // The break countdown lives in tmp2; a negative one (only a save or a script makes it) counts as
    // intact, so the countdown never runs past the bottom of the int range.
    if (self.tmp2 <= 0 && sim->pressure[cy][cx] > 4.0f)
        self.tmp2 = sim->rng.Between(80, 119);
    if (self.tmp2 > 0)
    {
        self.vx += 0.1f * sim->velocityX[cy][cx];
        self.tmp2--;
        self.vy += 0.1f * sim->velocityY[cy][cx];
        if (self.tmp2 == 0)
        {
            sim->KillPart(i);
            return 1;
        }
    }
    if (!Element_CLNE::IsSet(sim, self))
        Element_CLNE::Learn(sim, self, x, y, true);
    if (self.life == 10)
    {
        Element_PUMP::SpreadPower(parts, pmap, x, y, self);
        // LIFE is made whatever its rule index: the creation refuses an index outside the rules.
        if (Element_CLNE::ClonesElement(sim, self.ctype))
            Element_PCLN::Emit(sim, i, x, y);
    }
    else if (self.life > 0)
        self.life--;
    return 0;
}

int Element_PBCN::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *, int *, int *, int *, int *)
{
    // A life far below 0 takes both channels to 0 once the renderer limits them, as -100 already does.
    const int v = 10 * std::clamp(cpart->life, -100, 10);
    *colR += v;
    *colG += v / 2;
    return 0;
}
