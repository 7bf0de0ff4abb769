/*
 * Sets up the first stickman as an element and routes its turns to the figure code shared with the
 * other walking figures. The constructor fills in the physics values and hooks in Update, Graphics
 * and InitLegs. Update then drives the figure through sim->player, the one record of its legs and
 * controls, while Graphics just asks for the special stickman drawing.
 */
#include "sim/elements/Element_STKM.h"
#include "sim/Simulation.h"

Element_STKM::Element_STKM()
{
    Identifier = "DEFAULT_PT_STKM";
    Name = "STKM";
    Colour = 0xFFE0A0;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    Advection = 0.5f;
    AirDrag = 0.0f;
    AirLoss = 0.2f;
    Loss = 1.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 50;
    Temperature = 309.75f;
    HeatConduct = 0;
    Description = "Stickman. Don't kill him! Control with the arrow keys.";

    Properties = PROP_NOCTYPEDRAW;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 620.0f;
    HighTemperatureTransition = PT_FIRE;

    // Element:: is needed here, since the static Update of this class hides the base member of the
    // same name.
    Element::Update = &Element_STKM::Update;
    Element::Graphics = &Element_STKM::Graphics;
    StartFigure = &Element_STKM::InitLegs;

    // A figure walks only where nothing solid stands, and nothing pushes it aside.
    Move.WalksWhereOpen = true;
    Move.IntoCode = 0;
}

Element MakeElement_STKM()
{
    return Element_STKM();
}

int Element_STKM::Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int (*)[XRES])
{
    RunStickman(&sim->player, sim, i, x, y);
    return 0;
}

int Element_STKM::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *colA, int *colR,
                           int *colG, int *colB, int *, int *, int *, int *)
{
    *pixelMode = PSPEC_STICKMAN;
    *colA = 0;
    *colR = 0;
    *colG = 0;
    *colB = 0;
    return 1;
}

