/*
 * Sets up coal as a falling powder. Only the settings and the starting life are its own; updating
 * and drawing are handed to the coal functions, so a change to those changes this element too.
 */
#include "sim/elements/Element_BCOL.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_COAL.h"

Element_BCOL::Element_BCOL()
{
    Identifier = "DEFAULT_PT_BCOL";
    Name = "BCOL";
    Colour = 0x333333;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.3f;
    Falldown = 1;
    Hardness = 2;
    PhotonReflectWavelengths = 0x000000;
    Weight = 90;
    Temperature = 295.15f;
    HeatConduct = 150;

    Description = "Broken Coal. Heavy particles, burns slowly.";

    Properties = TYPE_PART | PROP_NEUTPASS;

    IonizationPoint = 9999.0f;
    GammaAbsorption = 30.0f;
    Element::Create = &Element_BCOL::Create;

    Element::Update = &Element_COAL::Update;
    Element::Graphics = &Element_COAL::Graphics;
}

Element MakeElement_BCOL()
{
    return Element_BCOL();
}

void Element_BCOL::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    // Properties has no PROP_LIFE_DEC here, so this life is not marked for the particle loop to
    // count down.
    part.life = 110;
}
