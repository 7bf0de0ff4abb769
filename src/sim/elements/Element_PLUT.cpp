/*
 * Defines a heavy radioactive solid whose decay is shared with another element. Create seeds tmp,
 * and Update passes the particle to the decay routine of URAN with this element's own type and
 * numbers.
 */
#include "sim/elements/Element_PLUT.h"
#include "sim/elements/Element_URAN.h"
#include "sim/Simulation.h"

Element_PLUT::Element_PLUT()
{
    Identifier = "DEFAULT_PT_PLUT";
    Name = "PLUT";
    Colour = 0x407020;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.2f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.5f;
    Falldown = 1;
    Hardness = 0;
    PhotonReflectWavelengths = 0x1FCE00;
    Weight = 90;
    Temperature = 299.15f;
    HeatConduct = 251;

    Description = "Plutonium. Heavy, fissile particles.";

    // Although it is typed as a solid, it has gravity and a Falldown of 1 above, so it moves like
    // a powder.
    Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_RADIOACTIVE;

    HighTemperature = 912.55f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3500.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 2.8f;
    BoilingLatentHeat = 344.0f;
    BondStrength = 10.0f;
    BondBlocksAir = 1;
    BreaksUnderPressure = 1;
    GammaAbsorption = 220.0f;
    StateFormUpdate = 1;
    Element::Create = &Element_PLUT::Create;

    Element::Update = &Element_PLUT::Update;
}

Element MakeElement_PLUT()
{
    return Element_PLUT();
}

void Element_PLUT::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    // Update passes the same number to Decay, so the two should be changed together.
    part.tmp = 0x100000;
}

int Element_PLUT::Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int[YRES][XRES])
{
    // The result of Decay is returned unchanged, so the caller sees whatever it reports about the
    // particle.
    return Element_URAN::Decay(sim, i, x, y, PT_PLUT, 0x100000, 10.0f);
}
