/*
 * Sets up pure water that freezes, boils and turns into ordinary water once it holds enough salt.
 * Update handles contact with neighbours first, through the code shared by the water family, and
 * then checks the salt content in tmp.
 */
#include "sim/elements/Element_DSTW.h"
#include "sim/Simulation.h"
#include "sim/elements/TypeInPlace.h"
#include "sim/elements/WaterFamily.h"

Element_DSTW::Element_DSTW()
{
    Identifier = "DEFAULT_PT_DSTW";
    Name = "DSTW";
    Colour = 0x1020C0;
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
    Weight = 30;
    Temperature = 293.15f;
    HeatConduct = 10;
    Description = "Distilled water, does not conduct electricity.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = 273.15f;
    LowTemperatureTransition = PT_ICEI;
    HighTemperature = 373.0f;
    HighTemperatureTransition = ST;  // steam, or salt by the salt content in tmp

    MeltingLatentHeat = 52.0f;
    BoilingLatentHeat = 350.0f;
    SpecificHeat = 4.2f;
    GammaAbsorption = 15.0f;

    Element::Update = &Element_DSTW::Update;
}

Element MakeElement_DSTW()
{
    return Element_DSTW();
}

int Element_DSTW::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    using namespace WaterFamily;
    // Pure water puts out any fire and reacts with rubidium even when cold; its flame keeps its ctype.
    static constexpr Kind kind{50, 100, 0, 50, 0, true, 12.0f, true};
    // A true result ends the update before the salt test. Otherwise that test sees tmp as the
    // contacts left it.
    if (TouchNeighbours(sim, i, x, y, pmap, kind))
        return 1;
    Particle &self = parts[i];
    // A tmp exactly at the limit still counts as distilled; one more makes it PT_WATR. The
    // particle is retyped in place and keeps its index.
    if (self.tmp > DistilledAtOrBelow)
        SetTypeInPlace(sim, self, PT_WATR);
    return 0;
}
