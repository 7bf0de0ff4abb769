#include "sim/elements/Element_THDR.h"

Element_THDR::Element_THDR()
{
    Identifier = "DEFAULT_PT_THDR";
    Name = "THDR";
    Colour = 0xFFFFA0;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Loss = 0.3f;
    Collision = -0.99f;
    Gravity = 0.6f;
    Diffusion = 0.62f;
    Hardness = 0;
    Weight = 1;
    Temperature = 9273.15f;
    HeatConduct = 1;

    Description = "Lightning! Very hot, inflicts damage upon most materials, and transfers current to metals.";

    Properties = TYPE_PART;
}
