/*
 * Configures a semiconductor that melts into lava at 1687, and cools each of its particles a
 * little on every update. The constructor links the two by storing the static function in the
 * inherited pointer.
 */
#include "sim/elements/Element_NTCT.h"
#include "sim/Simulation.h"

Element_NTCT::Element_NTCT()
{
    Identifier = "DEFAULT_PT_NTCT";
    Name = "NTCT";
    Colour = 0x505040;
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
    Description = "Semi-conductor. Only conducts electricity when hot. (More than 100C)";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_LIFE_DEC;

    HighTemperature = 1687.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3000.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 28.9f;
    BoilingLatentHeat = 634.3f;
    BondStrength = 10.0f;
    BondBlocksAir = 1;
    BreaksUnderPressure = 1;
    GammaAbsorption = 75.0f;

    // The qualifier is needed: a bare Update would name this class's static function, which hides
    // the inherited pointer.
    Element::Update = &Element_NTCT::Update;
}

Element MakeElement_NTCT()
{
    return Element_NTCT();
}

int Element_NTCT::Update(Simulation *, int i, int, int, int, int, Particle *parts, int[YRES][XRES])
{
    // A step can overshoot slightly: 296 becomes 293.5 and then stays, since cooling stops at 295
    // or below.
    if (parts[i].temp > 295.0f)
        parts[i].temp -= 2.5f;
    return 0;
}
