/*
 * Describes yeast as a powder that multiplies in a narrow warm band and dies from heat or contact.
 * Each update first lets PT_DYST neighbours convert it, then, if warm enough, tries to create one
 * new yeast particle beside it.
 */
#include "sim/elements/Element_YEST.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_YEST::Element_YEST()
{
    Identifier = "DEFAULT_PT_YEST";
    Name = "YEST";
    Colour = 0xEEE0C0;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.02f;
    AirLoss = 0.96f;
    Loss = 0.8f;
    Collision = 0.0f;
    Gravity = 0.1f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 15;
    Explosive = 0;
    Meltable = 0;
    Hardness = 30;
    Weight = 80;
    Temperature = 295.15f;
    HeatConduct = 70;
    Description = "Yeast, grows when warm (~37C).";

    Properties = TYPE_PART | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 373.0f;
    HighTemperatureTransition = PT_DYST;

    GammaAbsorption = 150.0f;
    Element::Update = &Element_YEST::Update;
}

Element MakeElement_YEST()
{
    return Element_YEST();
}

int Element_YEST::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
        // Each PT_DYST neighbour gets its own one-in-six try. The draw precedes the legacyHeat
        // test, so swapping them would change the random sequence in that mode.
        if (TYP(r) == PT_DYST && rng.Chance(1, 6) && !sim->legacyHeat)
            sim->ChangePartType(i, x, y, PT_DYST);
        return false;
    });
    // Both bounds are exclusive, about 30 to 44 degrees Celsius; yeast at its starting 295.15 does
    // not grow.
    if (self.temp > 303.0f && self.temp < 317.0f)
    {
        // Warm yeast buds into a neighbour position (y offset drawn first).
        const int dy = rng.Between(-1, 1);
        const int dx = rng.Between(-1, 1);
        // The offset can be (0, 0), and the result is ignored.
        sim->CreatePart(-1, x + dx, y + dy, PT_YEST);
    }
    return 0;
}
