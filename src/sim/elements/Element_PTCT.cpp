/*
 * Defines PTCT, a conducting solid that turns into PT_LAVA at high temperature. Its update has no
 * logic of its own: it hands its arguments to Element_NTCT::Update, so a change made there alters
 * both elements.
 */
#include "sim/elements/Element_PTCT.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_NTCT.h"

Element_PTCT::Element_PTCT()
{
    Identifier = "DEFAULT_PT_PTCT";
    Name = "PTCT";
    Colour = 0x405050;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.3f;
    Falldown = 1;
    Meltable = 1;
    Hardness = 1;
    Weight = 40;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Semi-conductor. Only conducts electricity when cold. (Less than 100C)";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_LIFE_DEC;

    // A new particle starts at 295.15 K, so it has to warm by 1391.85 K to reach this point.
    HighTemperature = 1687.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3000.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    BondStrength = 10.0f;
    BondBlocksAir = 1;
    BreaksUnderPressure = 1;
    GammaAbsorption = 75.0f;

    Element::Update = &Element_PTCT::Update;
}

Element MakeElement_PTCT()
{
    return Element_PTCT();
}

// The shared update's result goes back unchanged, so the caller must treat it as it does for NTCT.
int Element_PTCT::Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours,
                         Particle *parts, int pmap[YRES][XRES])
{
    // Cools exactly as its n-type twin.
    return Element_NTCT::Update(sim, i, x, y, emptyNeighbours, otherNeighbours, parts, pmap);
}
