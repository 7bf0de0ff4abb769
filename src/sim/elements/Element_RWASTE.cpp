/*
 * Sets up waste that gives off gamma particles at a rate falling with its remaining store. Create
 * fills the store in tmp, and Update spends it one unit at a time, so the two must agree on its
 * scale.
 */
#include "sim/elements/Element_RWASTE.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_RWASTE::Element_RWASTE()
{
    Identifier = "DEFAULT_PT_RWASTE";
    Name = "RWST";
    Colour = 0x606010;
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
    PhotonReflectWavelengths = 0x3FC000;
    Weight = 80;
    Temperature = 325.15f;
    HeatConduct = 251;

    Description = "Radioactive waste.";

    Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_RADIOACTIVE;

    // The thresholds rise in order: lava at 1500, gas at 4404.15, ionization at 9999.
    HighTemperature = 1500.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 4404.15f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 2.8f;
    BoilingLatentHeat = 344.0f;
    BondStrength = 10.0f;
    BondBlocksAir = 1;
    BreaksUnderPressure = 1;
    GammaAbsorption = 200.0f;
    StateFormUpdate = 1;
    Element::Create = &Element_RWASTE::Create;

    Element::Update = &Element_RWASTE::Update;
}

Element MakeElement_RWASTE()
{
    return Element_RWASTE();
}

void Element_RWASTE::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    // This is 524288, which against the 20000000 in Update gives about one decay in 38 turns at
    // first.
    part.tmp = 0x80000;
}

int Element_RWASTE::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &p = parts[i];
    // Proportional to what is left: waste fades out and stays inert at 0.
    if (sim->rng.Chance(p.tmp, 20000000) && p.tmp > 0)
    {
        // CreatePart can fail with a negative index, so the temperature is set only on success.
        // The unit in tmp is spent either way.
        const int g = sim->CreatePart(-3, x, y, PT_GAMMA);
        if (g >= 0)
            parts[g].temp = 10.0f;
        p.tmp--;
    }
    return 0;
}
