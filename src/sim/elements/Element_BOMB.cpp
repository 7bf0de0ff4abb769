#include "sim/elements/Element_BOMB.h"

Element_BOMB::Element_BOMB()
{
    Identifier = "DEFAULT_PT_BOMB";
    Name = "BOMB";
    Colour = 0xFFF288;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Gravity = 0.1f;
    Falldown = 1;
    Hardness = 20;
    Weight = 30;
    Temperature = 293.15f;
    HeatConduct = 29;

    Description = "Bomb. Explodes and destroys all surrounding particles when it touches something.";

    Properties = TYPE_PART | PROP_SPARKSETTLE;
}
