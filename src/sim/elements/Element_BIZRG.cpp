/*
 * Sets up the gas form of the bizarre liquid. It has only settings of its own and borrows the
 * liquid's functions, so it starts with the same wavelengths, paints its neighbours and is drawn
 * in the same way.
 */
#include "sim/elements/Element_BIZRG.h"
#include "sim/elements/Element_BIZR.h"

Element_BIZRG::Element_BIZRG()
{
    Identifier = "DEFAULT_PT_BIZRG";
    Name = "BIZG";
    Colour = 0x00FFBB;
    MenuVisible = 1;
    MenuSection = SC_CRACKER2;  // hidden: forms only from BIZR
    Enabled = 1;

    Advection = 1.0f;
    AirDrag = 0.01f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Gravity = 0.0f;
    Diffusion = 2.75f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 1;
    Weight = 1;
    // It starts below the 100 at which it would turn liquid, so a new particle stays a gas until
    // it is warmed.
    Temperature = 95.149994f;  // the float just below 95.15
    HeatConduct = 42;
    Description = "Bizarre gas.";
    HudShowsWavelengths = true;

    Properties = TYPE_GAS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    // The same 100 is the liquid's lower limit, so the two forms change into each other at one
    // temperature.
    HighTemperature = 100.0f;
    HighTemperatureTransition = PT_BIZR;
    Element::Create = &Element_BIZR::Create;
    Element::Update = &Element_BIZR::Update;
    Element::Graphics = &Element_BIZR::Graphics;

    // It flows through filters, which colour it.
    Move.Overrides = {{PT_FILT, 2}};
}

Element MakeElement_BIZRG()
{
    return Element_BIZRG();
}
