/*
 * Turns a liquid that carries another element in its ctype into PT_SOLID once it is cold enough.
 * The constructor sets every transition to NT, so freezing is not a fixed limit of this type but
 * is decided in Update from the melting data of the carried element. A ctype that names no enabled
 * element leaves the particle as it is.
 */
#include "sim/elements/Element_LIQUID.h"
#include "sim/Simulation.h"
#include "sim/elements/TypeInPlace.h"

Element_LIQUID::Element_LIQUID()
{
    Identifier = "DEFAULT_PT_LIQUID";
    Name = "LQD";
    Colour = 0x80A0CF;
    MenuVisible = 0;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Collision = 0.0f;
    Gravity = 0.1f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 30;
    Temperature = 293.15f;
    HeatConduct = 23;
    Description = "liquid state.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 15.0f;

    Element::Update = &Element_LIQUID::Update;
}

Element MakeElement_LIQUID()
{
    return Element_LIQUID();
}

int Element_LIQUID::Update(Simulation *sim, int i, int, int, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &self = parts[i];
    const int ct = self.ctype;
    // The unsigned compare rejects a negative ctype together with one past the end, before it can
    // index the element table.
    if (unsigned(ct) >= unsigned(PT_NUM) || !sim->elements[ct].Enabled)
        return 0;
    const Element &carried = sim->elements[ct];
    // A melting point of 0 or below means the element has no solid form.
    if (!(carried.MeltingPoint > 0.0f))
        return 0;
    if (carried.MeltingPoint >= self.temp)
    {
        SetTypeInPlace(sim, self, PT_SOLID);
        // Freezing gives off heat. With ctype NBLE (melting point 0.95, latent heat 0.5) a
        // particle at 0.9 turns solid and ends at 1.4.
        self.temp += carried.MeltingLatentHeat;
    }
    return 0;
}
