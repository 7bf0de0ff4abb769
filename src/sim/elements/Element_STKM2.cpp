/*
 * Sets up the second stickman, which differs from the first in its colour, its texts and the
 * record it plays on. Leg placement and drawing are borrowed from Element_STKM, and so is the
 * whole turn, which Update runs on sim->player2.
 */
#include "sim/elements/Element_STKM2.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_STKM.h"

Element_STKM2::Element_STKM2()
{
    Identifier = "DEFAULT_PT_STKM2";
    Name = "STK2";
    Colour = 0x6464FF;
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
    Description = "Second stickman. Don't kill him! Control with wasd.";

    Properties = PROP_NOCTYPEDRAW;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 620.0f;
    HighTemperatureTransition = PT_FIRE;

    Element::Update = &Element_STKM2::Update;
    // This class has no Graphics of its own: the STKM one reads nothing from the particle, so it
    // serves both figures unchanged.
    Element::Graphics = &Element_STKM::Graphics;
    StartFigure = &Element_STKM::InitLegs;

    // A figure walks only where nothing solid stands, and nothing pushes it aside.
    Move.WalksWhereOpen = true;
    Move.IntoCode = 0;
}

Element MakeElement_STKM2()
{
    return Element_STKM2();
}

int Element_STKM2::Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int (*)[XRES])
{
    Element_STKM::RunStickman(&sim->player2, sim, i, x, y);
    return 0;
}

