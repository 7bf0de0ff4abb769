/*
 * Sets up the powder form of vibranium. Its update and drawing are those of Element_VIBR, so work
 * on those two functions has to hold for both elements; what differs here is the settings, such as
 * falling and letting energy particles move into it.
 */
#include "sim/elements/Element_BVBR.h"
#include "sim/elements/Element_VIBR.h"

Element_BVBR::Element_BVBR()
{
    Identifier = "DEFAULT_PT_BVBR";
    Name = "BVBR";
    Colour = 0x005000;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.3f;
    AirDrag = 0.02f;
    AirLoss = 0.95f;
    Loss = 0.8f;
    Gravity = 0.15f;
    Falldown = 1;
    Hardness = 0;
    Weight = 67;
    Temperature = 273.15f;
    HeatConduct = 164;

    Description = "Broken vibranium.";

    Properties = TYPE_PART | PROP_LIFE_DEC;

    GammaAbsorption = 500.0f;

    Element::Update = &Element_VIBR::Update;
    Element::Graphics = &Element_VIBR::Graphics;

    // It soaks up the energy particles that reach it.
    Move.IntoByProperties = TYPE_ENERGY;
    Move.IntoByPropertiesCode = 1;
}

Element MakeElement_BVBR()
{
    return Element_BVBR();
}
