/*
 * Configures oxygen, which condenses into PT_LO2 below 90.188, and makes it burn. Each update
 * scans the surroundings for fire or plasma, and a match turns the oxygen's own slot into a flame
 * and, for fire, heats the neighbour too.
 */
#include "sim/elements/Element_O2.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_O2::Element_O2()
{
    Identifier = "DEFAULT_PT_O2";
    Name = "OXYG";
    Colour = 0x80A0FF;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 2.0f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Diffusion = 3.0f;
    Hardness = 0;
    Weight = 1;
    Temperature = 295.15f;
    HeatConduct = 70;

    Description = "Oxygen gas. Ignites easily.";

    Properties = TYPE_GAS | PROP_NEUTPASS;

    LowTemperature = 90.188f;
    LowTemperatureTransition = PT_LO2;

    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 1.4f;
    BoilingLatentHeat = 21.3f;
    GammaAbsorption = 5.0f;
    Element::Update = &Element_O2::Update;
}

Element MakeElement_O2()
{
    return Element_O2();
}

int Element_O2::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    ScanNeighbours(pmap, x, y, 2, [&](int r, int, int) {
        const int rt = TYP(r);
        Particle &other = parts[ID(r)];
        if (rt == PT_FIRE)
        {
            other.temp += float(rng.Between(0, 99));
            // Comes after the random heating on purpose: with bit 1 set, the fixed 3473 replaces
            // the sum.
            if (other.tmp & 1)
                other.temp = 3473.0f;
            other.tmp |= 2;
        }
        else if (rt != PT_PLSM || (other.tmp & 4))
            return false;
        // Every further flame around rekindles this slot: a fresh flame each time.
        if (sim->CreatePart(i, x, y, PT_FIRE) >= 0)
        {
            // By now slot i holds the new flame, so the extra heat and the mark must follow the
            // creation. If creation fails, the oxygen is left unchanged.
            parts[i].temp += float(rng.Between(0, 99));
            parts[i].tmp |= 2;
        }
        return false;
    });
    return 0;
}
