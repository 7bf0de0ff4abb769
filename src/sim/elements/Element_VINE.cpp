/*
 * Sets up vine, a growing tip that moves on and leaves plant behind. Each update picks one
 * neighbouring position at random; if it is empty, a new vine takes it and the old one becomes
 * plant, so a step does not raise the number of tips. Element_PLNT then records the heat.
 */
#include "sim/elements/Element_VINE.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_PLNT.h"
#include "sim/Simulation.h"

Element_VINE::Element_VINE()
{
    Identifier = "DEFAULT_PT_VINE";
    Name = "VINE";
    Colour = 0x079A00;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.95f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 20;
    Explosive = 0;
    Meltable = 0;
    Hardness = 10;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 65;
    Description = "Vine, can grow along WOOD.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 573.0f;
    HighTemperatureTransition = PT_FIRE;
    Element::Create = &Element_VINE::Create;
    Element::Update = &Element_VINE::Update;
}

Element MakeElement_VINE()
{
    return Element_VINE();
}

void Element_VINE::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.tmp = 1;
}

int Element_VINE::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // One random word serves both choices: the low bits pick the direction and the bits from the
    // fifth up decide the 1 in 15 ending.
    const int n = rng.Next31();
    const int ox = (n % 3) - 1, oy = ((n >> 2) % 3) - 1;
    if (ox || oy)
    {
        // Creeps one pixel and leaves plant behind; now and then it just turns into plant.
        if ((n >> 4) % 15 == 0)
            sim->ChangePartType(i, x, y, PT_PLNT);
        else if (!pmap[y + oy][x + ox])
        {
            const int np = sim->CreatePart(-1, x + ox, y + oy, PT_VINE);
            // With no new tip created, this one must stay vine, or growth would end here.
            if (np < 0)
                return 0;
            // The new tip takes on the old one's temperature, so heat travels with the growth.
            parts[np].temp = self.temp;
            sim->ChangePartType(i, x, y, PT_PLNT);
        }
    }
    // Also reached after the change above, when self is the same slot but already plant.
    Element_PLNT::RememberHeat(self);
    return 0;
}
