/*
 * Powder that turns one adjacent water particle into FRZW and is used up in doing so. The
 * transition table gives it three other ends: FRZW by heat, ICEI by cold and SNOW by pressure.
 * Update returns 1 once the grain has been killed.
 */
#include "sim/elements/Element_FRZZ.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_FRZZ::Element_FRZZ()
{
    Identifier = "DEFAULT_PT_FRZZ";
    Name = "FRZZ";
    Colour = 0xC0E0FF;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.01f;
    AirLoss = 0.96f;
    Loss = 0.9f;
    Collision = -0.1f;
    Gravity = 0.05f;
    Diffusion = 0.01f;
    HotAir = -0.00005f;
    Falldown = 1;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 50;
    Temperature = 253.15f;
    HeatConduct = 46;
    Description = "Freeze zozuve. When melted, forms ice that always cools. Spreads with regular water.";

    Properties = TYPE_PART | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 1.8f;
    HighPressureTransition = PT_SNOW;
    LowTemperature = 50.0f;
    LowTemperatureTransition = PT_ICEI;
    HighTemperature = 273.15f;
    HighTemperatureTransition = PT_FRZW;

    GammaAbsorption = 20.0f;

    Element::Update = &Element_FRZZ::Update;
}

Element MakeElement_FRZZ()
{
    return Element_FRZZ();
}

int Element_FRZZ::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    // The grain is spent on the first water it freezes.
    const bool spent = ScanNeighbours(pmap, x, y, 1, [&](int r, int dx, int dy) {
        if (TYP(r) != PT_WATR || !rng.Chance(1, 20))
            return false;
        // Element_FRZW::Update takes its freezing odds from 100 - life, so life 100 starts the new
        // liquid with no timed chance to freeze. It is written only when ChangePartType returns
        // false.
        if (!sim->ChangePartType(ID(r), x + dx, y + dy, PT_FRZW))
            parts[ID(r)].life = 100;
        sim->KillPart(i);
        // Ends the scan, since a killed grain must not go on to convert a second water.
        return true;
    });
    return spent ? 1 : 0;
}
