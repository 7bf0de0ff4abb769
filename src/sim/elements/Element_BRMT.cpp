/*
 * Sets up a conducting metal powder that reacts with BREC to make THRM. Update does nothing until
 * the metal is hotter than 523.15 K, then works out one set of odds and applies it to each
 * adjacent BREC.
 */
#include "sim/elements/Element_BRMT.h"
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_BRMT::Element_BRMT()
{
    Identifier = "DEFAULT_PT_BRMT";
    Name = "BRMT";
    Colour = 0x705060;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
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
    Meltable = 2;
    Hardness = 2;
    Weight = 90;
    Temperature = 295.15f;
    HeatConduct = 211;
    Description = "Broken metal. Created when iron rusts or when metals break from pressure.";

    Properties = TYPE_PART | PROP_CONDUCTS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 1273.0f;
    HighTemperatureTransition = ST;  // LAVA, with a rule of its own for broken tungsten

    BoilingPoint = 2743.15f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    GammaAbsorption = 75.0f;

    Element::Update = &Element_BRMT::Update;
}

Element MakeElement_BRMT()
{
    return Element_BRMT();
}

int Element_BRMT::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    // Kept in single precision: exactly 523.15 K must never react.
    if (!(self.temp > 523.15f))
        return 0;
    // The hotter the metal, the rarer the reaction.
    const int odds = TruncateToInt(1000.0f + 2.0f * (self.temp - 523.15f));
    RandomGenerator &rng = sim->rng;
    ScanNeighbours(pmap, x, y, 1, [&](int r, int dx, int dy) {
        // Just above the threshold the odds are about 1 in 1000, and near the melting point of
        // 1273 K about 1 in 2500. They are fixed before the scan, so each BREC in one pass faces
        // the same chance.
        if (TYP(r) == PT_BREC && rng.Chance(1, odds))
        {
            // Only one of the pair turns into THRM, picked evenly. Passing an existing index
            // remakes that particle in place, where -3 elsewhere asks for a new one. The scan goes
            // on afterwards, so several neighbours can react in one update.
            if (rng.Chance(1, 2))
                sim->CreatePart(ID(r), x + dx, y + dy, PT_THRM);
            else
                sim->CreatePart(i, x, y, PT_THRM);
        }
        return false;
    });
    return 0;
}
