/*
 * Sets up a conducting metal that can corrode. While the particle is at rest, Update rolls against
 * its corroding neighbours in turn and, on the first success, turns the particle into PT_BMTL with
 * a random tmp.
 */
#include "sim/elements/Element_IRON.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_IRON::Element_IRON()
{
    Identifier = "DEFAULT_PT_IRON";
    Name = "IRON";
    Colour = 0x707070;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.3f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 0;
    Explosive = 0;
    Meltable = 1;
    Hardness = 50;
    Weight = 45;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Rusts with salt, can be used for electrolysis of WATR.";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 1687.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3100.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 28.9f;
    BoilingLatentHeat = 634.3f;
    BondStrength = 15.0f;
    BondBlocksAir = 1;
    BreaksUnderPressure = 1;
    GammaAbsorption = 100.0f;
    Element::Update = &Element_IRON::Update;
}

Element MakeElement_IRON()
{
    return Element_IRON();
}

int Element_IRON::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // Corrosion waits until life is back at 0, the state in which LDTC and LIGH also treat a
    // conductor as ready for a spark.
    if (self.life)
        return 0;
    ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
        bool corrodes;
        // Each neighbour gets its own roll, so contact area matters: one SALT neighbour gives 1 in
        // 47 per update, eight give about 16 in 100. LO2 succeeds without a draw.
        switch (TYP(r))
        {
        case PT_WATR: corrodes = rng.Chance(1, 1200); break;
        case PT_SALT: corrodes = rng.Chance(1, 47); break;
        case PT_SLTW: corrodes = rng.Chance(1, 67); break;
        case PT_O2: corrodes = rng.Chance(1, 250); break;
        case PT_LO2: corrodes = true; break;
        default: corrodes = false; break;
        }
        if (!corrodes)
            return false;
        sim->ChangePartType(i, x, y, PT_BMTL);
        self.tmp = rng.Between(20, 29);
        // Ends the scan: the particle is no longer iron, and another success would convert it a
        // second time.
        return true;
    });
    return 0;
}
