/*
 * Sets up a falling powder purely through settings, with no update or drawing function of its own.
 * Heat takes it through lava at 1973 to gas at 3300.
 */
#include "sim/elements/Element_SAND.h"

Element_SAND::Element_SAND()
{
    Identifier = "DEFAULT_PT_SAND";
    Name = "SAND";
    Colour = 0xFFD090;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.3f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 0;
    Explosive = 0;
    Meltable = 5;
    Hardness = 1;
    Weight = 90;
    Temperature = 295.15f;
    HeatConduct = 150;
    Description = "Sand, Heavy particles. Melts into glass.";

    Properties = TYPE_PART | PROP_NEUTPASS;

    // NT as the target means that crossing the limit changes nothing, so the pressure and low
    // temperature entries here are inert.
    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    // The melting point has to stay below BoilingPoint, or the lava stage would have no
    // temperature range.
    HighTemperature = 1973.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3300.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    GammaAbsorption = 40.0f;
}

Element MakeElement_SAND()
{
    return Element_SAND();
}
