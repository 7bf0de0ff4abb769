/*
 * Sets up concrete as a falling powder that has no update, creation or drawing code of its own, so
 * its behaviour rests on the values given here.
 */
#include "sim/elements/Element_CNCT.h"

Element_CNCT::Element_CNCT()
{
    Identifier = "DEFAULT_PT_CNCT";
    Name = "CNCT";
    Colour = 0xC0C0C0;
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
    Meltable = 2;
    Hardness = 2;
    Weight = 55;
    Temperature = 295.15f;
    HeatConduct = 100;
    Description = "Concrete, stronger than stone.";

    Properties = TYPE_PART | PROP_NEUTPASS | PROP_HOT_GLOW;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    // Melting is set far below the boiling point of 3000, which leaves a wide range for the lava.
    HighTemperature = 1123.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3000.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 15.6f;
    BoilingLatentHeat = 420.0f;
    GammaAbsorption = 30.0f;

    // Nothing pushes concrete aside.
    Move.IntoCode = 0;
}

// Returning by value keeps only the Element part, which loses nothing because the class adds no
// fields.
Element MakeElement_CNCT()
{
    return Element_CNCT();
}
