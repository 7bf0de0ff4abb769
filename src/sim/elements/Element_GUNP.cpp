/*
 * Describes a light explosive dust purely through settings. No update or drawing callback is
 * installed here, so its behaviour rests on values such as Flammable, Explosive and the change to
 * fire at 673 K.
 */
#include "sim/elements/Element_GUNP.h"

Element_GUNP::Element_GUNP()
{
    Identifier = "DEFAULT_PT_GUNP";
    Name = "GUN";
    Colour = 0xC0C0D0;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.02f;
    AirLoss = 0.94f;
    Loss = 0.8f;
    Collision = -0.1f;
    Gravity = 0.1f;
    Falldown = 1;
    Flammable = 600;
    Explosive = 1;
    Hardness = 10;
    Weight = 85;
    Temperature = 295.15f;
    HeatConduct = 97;

    Description = "Gunzozuve. Light dust, explodes on contact with fire or spark.";

    Properties = TYPE_PART;

    HighTemperature = 673.0f;
    HighTemperatureTransition = PT_FIRE;

    GammaAbsorption = 20.0f;
}

Element MakeElement_GUNP()
{
    return Element_GUNP();
}
