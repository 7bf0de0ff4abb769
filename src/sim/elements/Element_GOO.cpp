/*
 * Sets up a solid that stays put until air pressure above 1 reaches it, then drifts with the air
 * and vanishes. The life field is the whole state: 0 means untouched, and a positive value is the
 * time left.
 */
#include "sim/elements/Element_GOO.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_GOO::Element_GOO()
{
    Identifier = "DEFAULT_PT_GOO";
    Name = "GOO";
    Colour = 0x804000;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.97f;
    Loss = 0.5f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 12;
    PhotonReflectWavelengths = 0x3ffaaa00;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 75;
    Description = "Deforms and disappears under pressure.";

    // The two life flags carry out the removal; Update only starts the countdown.
    Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    Element::Update = &Element_GOO::Update;
}

Element MakeElement_GOO()
{
    return Element_GOO();
}

int Element_GOO::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &self = parts[i];
    const int cx = x / CELL, cy = y / CELL;
    // Inert until pressure first reaches it; from then on the core counts its life down to removal.
    if (!self.life)
    {
        // Written as a negated test so that a NaN pressure also leaves the particle inert.
        if (!(sim->pressure[cy][cx] > 1.0f))
            return 0;
        self.life = sim->rng.Between(300, 379);
    }
    // Advection is 0, so the air's push comes from here: an air velocity of 2 adds 0.2 per update.
    self.vx += 0.1f * sim->velocityX[cy][cx];
    self.vy += 0.1f * sim->velocityY[cy][cx];
    return 0;
}
