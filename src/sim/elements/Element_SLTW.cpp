/*
 * Sets up salt water, whose salt content is kept in tmp. Create starts it with a large content.
 * Update first handles contact with the neighbours and then turns the particle into WATR if its
 * salt is no longer above the threshold.
 */
#include "sim/elements/Element_SLTW.h"
#include "sim/Simulation.h"
#include "sim/elements/TypeInPlace.h"
#include "sim/elements/WaterFamily.h"

Element_SLTW::Element_SLTW()
{
    Identifier = "DEFAULT_PT_SLTW";
    Name = "SLTW";
    Colour = 0x4050F0;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Collision = 0.0f;
    Gravity = 0.5f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 35;
    Temperature = 295.15f;
    HeatConduct = 75;
    Description = "Saltwater, conducts electricity, difficult to freeze.";

    Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    // Freezes at 252.05, about 21 degrees below the 273.15 at which RIME melts.
    LowTemperature = 252.05f;
    LowTemperatureTransition = PT_ICEI;
    HighTemperature = 383.0f;
    HighTemperatureTransition = ST;  // steam, or salt by the salt content in tmp

    MeltingLatentHeat = 52.0f;
    BoilingLatentHeat = 350.0f;
    SpecificHeat = 4.2f;
    // This is the reciprocal of SpecificHeat, 1 / 4.2, so the two values belong together.
    HeatTransferScale = 0.238095f;
    GammaAbsorption = 15.0f;
    Element::Create = &Element_SLTW::Create;
    Element::Update = &Element_SLTW::Update;
}

Element MakeElement_SLTW()
{
    return Element_SLTW();
}

void Element_SLTW::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    // 536870911 in decimal, the salt content of newly created salt water.
    part.tmp = 0x1FFFFFFF;
}

int Element_SLTW::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    using namespace WaterFamily;
    // Salt water kills plants.
    static constexpr Kind kind{1000, 100, 50, 0, 40, false, 285.15f, false};
    // A true result ends the turn with 1, before the salt test can touch the particle.
    if (TouchNeighbours(sim, i, x, y, pmap, kind))
        return 1;
    Particle &self = parts[i];
    // The threshold itself already counts as fresh: only a tmp above SaltWaterAbove stays salt
    // water.
    if (self.tmp <= SaltWaterAbove)
        SetTypeInPlace(sim, self, PT_WATR);
    return 0;
}
