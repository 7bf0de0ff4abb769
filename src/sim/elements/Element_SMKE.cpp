/*
 * Sets up a hot, rising gas that catches fire with a little more heat, and draws it as a uniform
 * grey glow. Its life counts down, and the particle goes when the countdown ends.
 */
#include "sim/elements/Element_SMKE.h"

Element_SMKE::Element_SMKE()
{
    Identifier = "DEFAULT_PT_SMKE";
    Name = "SMKE";
    Colour = 0x222222;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 0.9f;
    AirDrag = 0.04f;
    AirLoss = 0.97f;
    Loss = 0.2f;
    Gravity = -0.1f;
    HotAir = 0.001f;
    Falldown = 1;
    Hardness = 1;
    Weight = 1;
    Temperature = 615.15f;
    HeatConduct = 88;

    Description = "Smoke, created by fire.";

    Properties = TYPE_GAS | PROP_NEUTPASS | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;

    HighTemperature = 625.0f;
    HighTemperatureTransition = PT_FIRE;

    GammaAbsorption = 5.0f;
    Element::Graphics = &Element_SMKE::Graphics;
}

Element MakeElement_SMKE()
{
    return Element_SMKE();
}

// The values are constants and the particle is not read, so smoke looks alike at any age or
// temperature. The pixel mode is replaced, not added to.
int Element_SMKE::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *colR, int *colG,
                           int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    *colR = *colG = *colB = 55;
    *fireA = 75;
    *fireR = *fireG = *fireB = 55;
    *pixelMode = FIRE_BLEND;
    return 1;
}
