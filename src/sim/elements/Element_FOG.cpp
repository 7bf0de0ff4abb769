/*
 * Lets fog settle as RIME on nearby solids unless an electric charge holds it off. The charge is
 * kept in life: sparks raise it, PROP_LIFE_DEC drains it, and freezing needs it to be 0.
 */
#include "sim/elements/Element_FOG.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/LiquidLevels.h"
#include "sim/elements/NeighbourScan.h"

Element_FOG::Element_FOG()
{
    Identifier = "DEFAULT_PT_FOG";
    Name = "FOG";
    Colour = 0xAAAAAA;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 0.8f;
    AirDrag = 0.0f;
    AirLoss = 0.4f;
    Loss = 0.7f;
    Collision = -0.1f;
    Gravity = 0.0f;
    Diffusion = 0.99f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 30;
    Weight = 1;
    Temperature = 243.15f;
    HeatConduct = 100;
    Description = "Fog, created when an electric current is passed through RIME.";

    Properties = TYPE_GAS | PROP_NEUTPASS | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 373.15f;
    HighTemperatureTransition = PT_WTRV;

    GammaAbsorption = 10.0f;
    Element::Update = &Element_FOG::Update;
}

Element MakeElement_FOG()
{
    return Element_FOG();
}

int Element_FOG::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
        // Each touching solid gets its own 1 in 10 draw, so three of them freeze uncharged fog
        // about 27% of the time. The draw comes before the life test, so charged fog uses up
        // random numbers too.
        const int rt = TYP(r);
        // Uncharged fog freezes onto solids, except cloners.
        if ((sim->elements[rt].Properties & TYPE_SOLID) && rng.Chance(1, 10) && self.life == 0 && rt != PT_CLNE &&
            rt != PT_PCLN)
            sim->ChangePartType(i, x, y, PT_RIME);
        // Several sparks add up, and one met early in the scan can already block freezing on
        // solids met later.
        if (rt == PT_SPRK)
            self.life = LiquidLevels::SaturatingAdd(self.life, rng.Between(0, 19));
        return false;
    });
    return 0;
}
