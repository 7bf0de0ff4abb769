/*
 * Sets up a fixed building solid that breaks into STNE under pressure and melts to LAVA when hot.
 * It has no update of its own; its one function draws a glow on particles marked with tmp 1.
 */
#include "sim/elements/Element_BRCK.h"

Element_BRCK::Element_BRCK()
{
    Identifier = "DEFAULT_PT_BRCK";
    Name = "BRCK";
    Colour = 0x808080;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.9f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Brick, breakable building material.";

    Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_HOT_GLOW;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 8.8f;
    HighPressureTransition = PT_STNE;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 1223.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3300.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    GammaAbsorption = 30.0f;

    Element::Graphics = &Element_BRCK::Graphics;
}

Element MakeElement_BRCK()
{
    return Element_BRCK();
}

int Element_BRCK::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    // Blue is raised before the fire colours are copied, so the glow takes the bluer shade: the
    // base colour 0x808080 gives a blue of 128 + 100 = 228 in both. With any other tmp the plain
    // colour is left alone.
    if (cpart->tmp == 1)
    {
        *pixelMode |= FIRE_ADD;
        *colB += 100;
        *fireA = 40;
        *fireR = *colR;
        *fireG = *colG;
        *fireB = *colB;
    }
    return 0;
}
