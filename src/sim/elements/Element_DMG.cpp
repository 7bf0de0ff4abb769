#include "sim/elements/Element_DMG.h"

Element_DMG::Element_DMG()
{
    Identifier = "DEFAULT_PT_DMG";
    Name = "DMG";
    Colour = 0x88FF88;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
    Enabled = 1;

    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Gravity = 0.1f;
    Falldown = 1;
    Hardness = 20;
    Weight = 30;
    Temperature = 293.15f;
    HeatConduct = 29;

    Description = "Generates damaging pressure and breaks any elements it hits.";

    Properties = TYPE_PART | PROP_SPARKSETTLE;
}
