/*
 * Defines liquid rubidium through constants alone: a conducting, flammable liquid that sets to
 * PT_RBDM below 311 K and turns to PT_FIRE above 961 K.
 */
#include "sim/elements/Element_LRBD.h"

Element_LRBD::Element_LRBD()
{
    Identifier = "DEFAULT_PT_LRBD";
    Name = "LRBD";
    Colour = 0xAAAAAA;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.3f;
    AirDrag = 0.02f;
    AirLoss = 0.95f;
    Loss = 0.8f;
    Gravity = 0.15f;
    HotAir = 1e-06f;
    Falldown = 2;
    Flammable = 1000;
    Explosive = 1;
    Hardness = 2;
    Weight = 45;
    // 340.15 K is 67 degrees Celsius, 29 K above the freezing limit, so fresh particles start out
    // liquid.
    Temperature = 340.15f;
    HeatConduct = 170;

    Description = "Liquid Rubidium.";

    Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_LIFE_DEC;

    LowTemperature = 311.0f;
    LowTemperatureTransition = PT_RBDM;
    HighTemperature = 961.0f;
    HighTemperatureTransition = PT_FIRE;

    GammaAbsorption = 15.0f;
}

Element MakeElement_LRBD()
{
    return Element_LRBD();
}
