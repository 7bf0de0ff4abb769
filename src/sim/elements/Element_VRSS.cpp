/*
 * Sets up the solid form of the virus, which runs Element_VIRS's Create and Update and so infects,
 * cures and expires by the same rules as the liquid. It differs in its settings and drawing.
 */
#include "sim/elements/Element_VRSS.h"
#include "sim/elements/Element_VIRS.h"

Element_VRSS::Element_VRSS()
{
    Identifier = "DEFAULT_PT_VRSS";
    Name = "VRSS";
    Colour = 0xD408CD;
    MenuVisible = 0;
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
    Description = "Solid Virus. Turns everything it touches into virus.";

    Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_DEADLY;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    // The same 305 at which VIRS freezes and below which an infected particle starts out solid;
    // the three belong together.
    HighTemperature = 305.0f;
    HighTemperatureTransition = PT_VIRS;

    Element::Update = &Element_VIRS::Update;
    Element::Graphics = &Element_VRSS::Graphics;
    Element::Create = &Element_VIRS::Create;
}

Element MakeElement_VRSS()
{
    return Element_VRSS();
}

// Adds no blur, unlike the liquid form, and leaves the colours as they came.
int Element_VRSS::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *, int *, int *,
                           int *, int *, int *, int *)
{
    *pixelMode |= NO_DECO;
    return 1;
}
