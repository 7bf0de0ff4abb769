/*
 * Sets up a paste that flows as a liquid and turns solid in two ways, by pressure or by heat. It
 * is described by property values alone, with no update function installed here.
 */
#include "sim/elements/Element_PSTE.h"

Element_PSTE::Element_PSTE()
{
    Identifier = "DEFAULT_PT_PSTE";
    Name = "PSTE";
    Colour = 0xAA99AA;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Collision = 0.0f;
    Gravity = 0.1f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 31;
    Temperature = 293.15f;
    HeatConduct = 29;
    Description = "Colloid, Hardens under pressure.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    // Pressure past 0.5 turns it into PSTS; heat past 747 turns it into BRCK.
    HighPressure = 0.5f;
    HighPressureTransition = PT_PSTS;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 747.0f;
    HighTemperatureTransition = PT_BRCK;

    GammaAbsorption = 20.0f;
}

Element MakeElement_PSTE()
{
    return Element_PSTE();
}
