/*
 * Sets up a solid, powered pipe that is created, updated and drawn by the functions of
 * Element_PIPE, so a change to those functions changes this element too.
 */
#include "sim/elements/Element_PPIP.h"
#include "sim/elements/Element_PIPE.h"

Element_PPIP::Element_PPIP()
{
    Identifier = "DEFAULT_PT_PPIP";
    Name = "PPIP";
    Colour = 0x444466;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.95f;
    Loss = 0.0f;
    Hardness = 0;
    Weight = 100;
    HeatConduct = 0;
    Description = "Powered version of PIPE, use PSCN/NSCN to Activate/Deactivate.";

    // PROP_LIFE_DEC is part of the setup the borrowed PIPE functions run with.
    Properties = TYPE_SOLID | PROP_LIFE_DEC;
    Element::Update = &Element_PIPE::Update;
    Element::Graphics = &Element_PIPE::Graphics;
    Element::Create = &Element_PIPE::Create;
}

Element MakeElement_PPIP()
{
    return Element_PPIP();
}
