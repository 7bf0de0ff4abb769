/*
 * Sets up the STK2 spawn point, a solid hidden from the menu that has no update function and lets
 * creatures occupy its pixel.
 */
#include "sim/elements/Element_SPAWN2.h"

Element_SPAWN2::Element_SPAWN2()
{
    Identifier = "DEFAULT_PT_SPAWN2";
    Name = "SPWN2";
    Colour = 0xAAAAAA;
    MenuVisible = 0;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    // Zero advection, gravity, diffusion and Falldown give the point no motion of its own.
    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 1.0f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "STK2 spawn point.";

    Properties = TYPE_SOLID;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    Element::Update = nullptr;

    // A figure stands on its spawn point.
    Move.OpenToCreatures = true;
}

Element MakeElement_SPAWN2()
{
    return Element_SPAWN2();
}
