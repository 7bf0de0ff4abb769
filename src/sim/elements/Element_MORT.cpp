/*
 * Makes a particle that travels sideways and trails smoke. Create gives it its speed once, the
 * constants avoid slowing it, and Update puts out smoke above it on each call.
 */
#include "sim/elements/Element_MORT.h"
#include "sim/Simulation.h"

Element_MORT::Element_MORT()
{
    Identifier = "DEFAULT_PT_MORT";
    Name = "MORT";
    Colour = 0xE0E0E0;
    MenuVisible = 1;
    MenuSection = SC_CRACKER2;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 1.0f;
    // With Loss and AirLoss at 1 and no gravity or advection, the speed set in Create is kept
    // rather than damped away.
    Loss = 1.0f;
    Collision = -0.99f;
    Gravity = 0.0f;
    Diffusion = 0.01f;
    HotAir = 0.002f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = -1;
    Temperature = 299.15f;
    HeatConduct = 60;
    Description = "Steam Train.";

    Properties = TYPE_GAS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;
    Element::Create = &Element_MORT::Create;
    Element::Update = &Element_MORT::Update;
}

Element MakeElement_MORT()
{
    return Element_MORT();
}

void Element_MORT::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.vx = 2.0f;
}

int Element_MORT::Update(Simulation *sim, int, int x, int y, int, int, Particle *, int[YRES][XRES])
{
    // The result is ignored: if no smoke can be created above, this update simply adds none. The 0
    // returned below says the particle itself is still there.
    sim->CreatePart(-1, x, y - 1, PT_SMKE, -1);
    return 0;
}
