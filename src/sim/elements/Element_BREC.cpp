#include "sim/elements/Element_BREC.h"

Element_BREC::Element_BREC()
{
    Identifier = "DEFAULT_PT_BREC";
    Name = "BREL";
    Colour = 0x707060;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.18f;
    Falldown = 1;
    Meltable = 2;
    Hardness = 2;
    Weight = 90;
    Temperature = 295.15f;
    HeatConduct = 211;
    Description = "Broken electronics. Formed from EMP blasts, and when constantly sparked while under pressure, turns to EXOT.";

    Properties = TYPE_PART | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;

    GammaAbsorption = 75.0f;
}
