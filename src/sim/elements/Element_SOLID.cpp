/*
 * Holds the solid state of a material whose type is carried in ctype, and melts it. Update reads
 * the melting point and latent heat from the carried element's record, not from its own, and turns
 * the particle into PT_LIQUID once it is hotter than that point.
 */
#include "sim/elements/Element_SOLID.h"
#include "sim/Simulation.h"
#include "sim/elements/TypeInPlace.h"

Element_SOLID::Element_SOLID()
{
    Identifier = "DEFAULT_PT_SOLID";
    Name = "SLD";
    Colour = 0xA0C0FF;
    MenuVisible = 0;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.6f;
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
    Meltable = 0;
    Hardness = 20;
    Weight = 0;
    Temperature = 245.15f;
    HeatConduct = 10;
    Description = "Solid state.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    BondStrength = 2.0f;
    BreaksUnderPressure = 1;

    Element::Update = &Element_SOLID::Update;
}

Element MakeElement_SOLID()
{
    return Element_SOLID();
}

int Element_SOLID::Update(Simulation *sim, int i, int, int, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &self = parts[i];
    const int ct = self.ctype;
    // As unsigned, a negative ctype becomes huge, so one comparison covers both ends of the range
    // before the table is read.
    if (unsigned(ct) >= unsigned(PT_NUM) || !sim->elements[ct].Enabled)
        return 0;
    const Element &carried = sim->elements[ct];
    if (self.temp > carried.MeltingPoint)
    {
        SetTypeInPlace(sim, self, PT_LIQUID);
        // With a melting point of 300 and a latent heat of 20, a particle at 310 drops to 290.
        self.temp -= carried.MeltingLatentHeat;
    }
    return 0;
}
