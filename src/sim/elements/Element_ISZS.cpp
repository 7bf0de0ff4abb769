/*
 * Sets up the frozen form of ISOZ and shares its decay by calling Element_ISOZ::Decay. It melts
 * above 300 while ISOZ freezes below 160, so between the two limits either form stays as it is.
 * The starting temperature of 140 lies on the frozen side.
 */
#include "sim/elements/Element_ISZS.h"
#include "sim/elements/Element_ISOZ.h"

Element_ISZS::Element_ISZS()
{
    Identifier = "DEFAULT_PT_ISZS";
    Name = "ISZS";
    Colour = 0x662089;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    HotAir = -0.0007f;
    Meltable = 1;
    Hardness = 1;
    Weight = 100;
    Temperature = 140.0f;
    HeatConduct = 251;

    Description = "Solid form of ISOZ, slowly decays into PHOT.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    HighTemperature = 300.0f;
    HighTemperatureTransition = PT_ISOZ;

    Element::Update = &Element_ISZS::Update;
}

Element MakeElement_ISZS()
{
    return Element_ISZS();
}

int Element_ISZS::Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int[YRES][XRES])
{
    return Element_ISOZ::Decay(sim, i, x, y);
}
