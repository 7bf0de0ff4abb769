/*
 * Sets up a motionless solid whose creation, update and drawing are all borrowed from
 * Element_BIZR, so a change to any of those three functions changes both elements. The constructor
 * fills in the settings, and MakeElement_BIZRS hands them back by value.
 */
#include "sim/elements/Element_BIZRS.h"
#include "sim/elements/Element_BIZR.h"

Element_BIZRS::Element_BIZRS()
{
    Identifier = "DEFAULT_PT_BIZRS";
    Name = "BIZS";
    Colour = 0x00E455;
    MenuVisible = 1;
    MenuSection = SC_CRACKER2;  // hidden: forms only from BIZR
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.9f;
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
    Temperature = 595.15f;
    HeatConduct = 251;
    Description = "Bizarre solid.";
    HudShowsWavelengths = true;

    Properties = TYPE_SOLID;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    // Cooled below 400 K it turns into BIZR; the starting temperature of 595.15 K keeps a newly
    // placed particle solid.
    LowTemperature = 400.0f;
    LowTemperatureTransition = PT_BIZR;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;
    Element::Create = &Element_BIZR::Create;
    Element::Update = &Element_BIZR::Update;
    Element::Graphics = &Element_BIZR::Graphics;
}

Element MakeElement_BIZRS()
{
    return Element_BIZRS();
}
