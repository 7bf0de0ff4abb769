/*
 * Defines a solid explosive through constructor values alone, with no update, graphics or creation
 * function set here.
 */
#include "sim/elements/Element_PLEX.h"

Element_PLEX::Element_PLEX()
{
    Identifier = "DEFAULT_PT_PLEX";
    Name = "C-4";
    Colour = 0xD080E0;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Flammable = 1000;
    Explosive = 2;
    Meltable = 50;
    Hardness = 1;
    PhotonReflectWavelengths = 0x1F00003E;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 88;

    Description = "Solid pressure sensitive explosive.";

    Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_GAMMAPASS;

    // 673 K is about 400 degrees Celsius (673 - 273.15 = 399.85); above it the solid turns into
    // fire.
    HighTemperature = 673.0f;
    HighTemperatureTransition = PT_FIRE;

    GammaAbsorption = 20.0f;
}

Element MakeElement_PLEX()
{
    return Element_PLEX();
}
