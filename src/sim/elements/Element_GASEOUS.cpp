/*
 * Generic gas form that stands for another element, with a glow shared by all such gases. The
 * constructor gives neutral constants and Graphics sets only the fire channels and the pixel mode.
 */
#include "sim/elements/Element_GASEOUS.h"

Element_GASEOUS::Element_GASEOUS()
{
    Identifier = "DEFAULT_PT_GASEOUS";
    // Element_GAS has the same Name, so only Identifier tells the two apart.
    Name = "GAS";
    Colour = 0x5070FF;
    MenuVisible = 0;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 2.0f;
    AirDrag = 0.0f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Gravity = 0.0f;
    Diffusion = 1.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 2;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "GASEOUS";

    Properties = TYPE_GAS | PROP_NEUTPASS;

    // All four transitions are NT, so this table never changes the particle's type.
    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 5.0f;

    Element::Graphics = &Element_GASEOUS::Graphics;
}

Element MakeElement_GASEOUS()
{
    return Element_GASEOUS();
}

// The colour pointers are left unnamed because they already hold the carried element's colour. The
// pixel mode is assigned, not combined, so earlier modes are dropped.
int Element_GASEOUS::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *, int *, int *,
                              int *fireA, int *fireR, int *fireG, int *fireB)
{
    // The base colour is the carried element's, prepared by the renderer; the glow is the same for all.
    *fireA = 255;
    *fireR = 255;
    *fireG = 200;
    *fireB = 220;
    *pixelMode = PMODE_GLOW | PMODE_ADD | FIRE_ADD;
    return 0;
}
