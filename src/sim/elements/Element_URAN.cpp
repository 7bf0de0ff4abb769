/*
 * Sets up uranium and the decay it shares with other fissile material. Create loads tmp with a
 * budget of emissions, and Update passes each particle to Decay, which spends one unit per gamma
 * ray. When the budget is gone, Decay turns the material into waste and refills tmp.
 */
#include "sim/elements/Element_URAN.h"
#include <cmath>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_URAN::Element_URAN()
{
    Identifier = "DEFAULT_PT_URAN";
    Name = "URAN";
    Colour = 0x707020;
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
    Weight = 85;
    Temperature = 325.15f;
    HeatConduct = 251;

    Description = "Uranium. Heavy, fissile particles.";

    Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_RADIOACTIVE;

    HighTemperature = 1405.15f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 4404.15f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 8.5f;
    BoilingLatentHeat = 477.0f;
    BondStrength = 10.0f;
    BondBlocksAir = 1;
    BreaksUnderPressure = 1;
    GammaAbsorption = 200.0f;
    StateFormUpdate = 1;
    Element::Create = &Element_URAN::Create;

    Element::Update = &Element_URAN::Update;
}

Element MakeElement_URAN()
{
    return Element_URAN();
}

void Element_URAN::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    // Must match the budget Update passes to Decay, which measures the spent units against it. A
    // start of 0 would count as used up on the first update.
    part.tmp = 0x80000;
}

int Element_URAN::Decay(Simulation *sim, int i, int x, int y, int ownType, int budget, float gammaTemp)
{
    Particle &p = sim->parts[i];
    if (p.tmp <= 0)
    {
        // The temperature survives the change into waste, cut to whole kelvin.
        const float t = std::trunc(p.temp);
        // A particle of the original type is replaced in its own slot. In any other form, such as
        // molten, only ctype changes, so it keeps its present state. The budget and temperature
        // are written after that, so the replacement carries them too.
        if (p.type == ownType)
            sim->CreatePart(i, x, y, PT_RWASTE);
        else
            p.ctype = PT_RWASTE;
        p.tmp = budget;
        p.temp = t;
    }
    // The fewer units left, the likelier the next emission; tmp is above 0 here, so the difference fits.
    const int base = budget + (ownType == PT_PLUT ? 20000 : 5000);
    // A full uranium budget gives 5000 in 20000000, or 1 in 4000; with one unit left it is 529287
    // in 20000000, about 1 in 38.
    if (sim->rng.Chance(base - p.tmp, 20000000) && p.tmp > 0)
    {
        const int g = sim->CreatePart(-3, x, y, PT_GAMMA);
        if (g >= 0)
            sim->parts[g].temp = gammaTemp;
        // The unit is spent even when no gamma particle could be created.
        p.tmp--;
    }
    return 0;
}

int Element_URAN::Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int[YRES][XRES])
{
    return Decay(sim, i, x, y, PT_URAN, 0x80000, 5.0f);
}
