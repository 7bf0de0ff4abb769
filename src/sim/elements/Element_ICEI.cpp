/*
 * Sets up ice that remembers in ctype which liquid it froze from. Pressure above 0.8 crushes it to
 * snow and warmth melts it through the transition settings, while Update handles contact with its
 * neighbours. Salt or salt water can melt it, and PT_FRZZ beside it can become ice of the PT_FRZW
 * kind.
 */
#include "sim/elements/Element_ICEI.h"
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_ICEI::Element_ICEI()
{
    Identifier = "DEFAULT_PT_ICEI";
    Name = "ICE";
    Colour = 0xa0c0ff;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.9f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = -0.0003f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 100;
    // New ice starts 6.9 K below the 252.05 K at which it melts.
    Temperature = 245.15f;
    HeatConduct = 46;
    Description = "Crushes under pressure. Cools down air.";

    Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 0.8f;
    HighPressureTransition = PT_SNOW;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 252.05f;
    HighTemperatureTransition = ST;

    MeltingLatentHeat = 52.0f;
    BoilingLatentHeat = 350.0f;
    SpecificHeat = 2.0f;
    HeatTransferScale = 0.5f;
    GammaAbsorption = 20.0f;
    Element::Create = &Element_ICEI::Create;
    Element::Update = &Element_ICEI::Update;
}

Element MakeElement_ICEI()
{
    return Element_ICEI();
}

void Element_ICEI::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    // Ice counts as frozen water unless something writes another ctype afterwards.
    part.ctype = PT_WATR;
}

int Element_ICEI::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // Ice frozen from freezing water keeps cooling.
    if (self.ctype == PT_FRZW)
        self.temp = ClampFloat(self.temp - 1.0f, 0.0f, 99999.0f);
    ScanNeighbours(pmap, x, y, 1, [&](int r, int dx, int dy) {
        const int rt = TYP(r);
        if (rt == PT_SALT || rt == PT_SLTW)
        {
            // Salt melts ice only while it is warmer than salt water freezes; the update ends there.
            if (self.temp > sim->elements[PT_SLTW].LowTemperature && rng.Chance(1, 200))
            {
                // The neighbour is converted only when the ice's own change returns 0.
                if (!sim->ChangePartType(i, x, y, PT_SLTW))
                    sim->ChangePartType(ID(r), x + dx, y + dy, PT_SLTW);
                // The scan must stop here, since the remaining neighbours would be handled as if
                // this particle were still ice.
                return true;
            }
        }
        else if (rt == PT_FRZZ && rng.Chance(1, 200))
        {
            // The ctype is written after a change that returned 0, and it makes the new ice cool
            // itself by 1 K per update.
            if (!sim->ChangePartType(ID(r), x + dx, y + dy, PT_ICEI))
                parts[ID(r)].ctype = PT_FRZW;
        }
        return false;
    });
    return 0;
}
