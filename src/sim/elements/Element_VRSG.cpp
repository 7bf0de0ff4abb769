/*
 * Sets up the gas form of the virus. Infection, cure and lifetime come from Element_VIRS, whose
 * Create and Update are installed here, so a change there affects this state too. Only the drawing
 * is its own.
 */
#include "sim/elements/Element_VRSG.h"
#include "sim/elements/Element_VIRS.h"

Element_VRSG::Element_VRSG()
{
    Identifier = "DEFAULT_PT_VRSG";
    Name = "VRSG";
    Colour = 0xFE68FE;
    MenuVisible = 0;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 1.0f;
    AirDrag = 0.01f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Gravity = 0.0f;
    Diffusion = 0.75f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 500;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 1;
    Temperature = 795.15f;
    HeatConduct = 251;
    Description = "Gas Virus. Turns everything it touches into virus.";

    Properties = TYPE_GAS | PROP_NEUTPASS | PROP_DEADLY;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    // Mirrors the point where VIRS turns to gas and the limit used on infection. If they drifted
    // apart, a particle could change state back and forth.
    LowTemperature = 673.0f;
    LowTemperatureTransition = PT_VIRS;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    Element::Update = &Element_VIRS::Update;
    Element::Graphics = &Element_VRSG::Graphics;
    Element::Create = &Element_VIRS::Create;
}

Element MakeElement_VRSG()
{
    return Element_VRSG();
}

// Clears the ordinary pixel modes and leaves a soft glow at half the colour: red 254 gives 127.
int Element_VRSG::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *colR, int *colG,
                           int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    *pixelMode &= ~PMODE;
    *pixelMode |= FIRE_BLEND | NO_DECO;
    *fireR = *colR / 2;
    *fireG = *colG / 2;
    *fireB = *colB / 2;
    *fireA = 125;
    return 1;
}
