#include "sim/elements/Element_NEUT.h"

Element_NEUT::Element_NEUT()
{
    Identifier = "DEFAULT_PT_NEUT";
    Name = "NEUT";
    Colour = 0x20E0FF;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.015f;
    Collision = -0.99f;
    Diffusion = 0.01f;
    Hardness = 0;
    Weight = -1;
    Temperature = 299.15f;
    HeatConduct = 60;

    Description = "Neutrons. Interact with matter in odd ways.";

    Properties = TYPE_ENERGY;
}
