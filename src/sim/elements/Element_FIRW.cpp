#include "sim/elements/Element_FIRW.h"

Element_FIRW::Element_FIRW()
{
    Identifier = "DEFAULT_PT_FIRW";
    Name = "FIRW";
    Colour = 0xFFA040;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.2f;
    AirDrag = 0.01f;
    AirLoss = 0.96f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.1f;
    Falldown = 1;
    Weight = 55;
    Temperature = 295.15f;
    HeatConduct = 70;

    Description = "Fireworks! Colorful, set off by fire.";

    Properties = TYPE_PART | PROP_LIFE_DEC;

    GammaAbsorption = 30.0f;
}
