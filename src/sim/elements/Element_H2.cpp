/*
 * Sets up a light gas that reacts with what lies within two pixels. Under pressure it turns
 * PT_DESL into water and itself into oil; below 4000 K it catches fire from flames, plasma or
 * lava. The first reaction ends the scan, because the particle is then no longer hydrogen.
 */
#include "sim/elements/Element_H2.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_H2::Element_H2()
{
    Identifier = "DEFAULT_PT_H2";
    Name = "HYGN";
    Colour = 0x5070FF;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 2.0f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Diffusion = 2.0f;
    Hardness = 0;
    Weight = 1;
    Temperature = 295.15f;
    HeatConduct = 251;

    Description = "Hydrogen. Combusts with OXYG to make WATR. Undergoes fusion at high temperature and pressure.";

    Properties = TYPE_GAS | PROP_NEUTPASS;

    IonizationPoint = 9999.0f;
    MeltingPoint = 13.95f;
    PhaseThreshold = 20.271f;
    MeltingLatentHeat = 10.0f;
    BoilingLatentHeat = 8.0f;
    GammaAbsorption = 5.0f;
    Element::Update = &Element_H2::Update;
}

Element MakeElement_H2()
{
    return Element_H2();
}

int Element_H2::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    const float pressure = sim->pressure[y / CELL][x / CELL];
    const bool gone = ScanNeighbours(pmap, x, y, 2, [&](int r, int rx, int ry) {
        const int rt = TYP(r);
        Particle &other = parts[ID(r)];
        // This comes before the temperature test, so it works at any temperature.
        if (pressure > 8.0f && rt == PT_DESL)
        {
            sim->ChangePartType(ID(r), x + rx, y + ry, PT_WATR);
            sim->ChangePartType(i, x, y, PT_OIL);
            return true;
        }
        // At 4000 K and above nothing ignites the gas, and the negated test treats a NaN
        // temperature the same way.
        if (!(parts[i].temp < 4000.0f))
            return false;
        bool ignites = false;
        if (rt == PT_FIRE)
        {
            // A flame already fed by oxygen burns as hot as the two gases together do.
            other.temp = (other.tmp & 2) ? 3473.0f : 2473.15f;
            // Bit 1 is set on the flame here and on the new fire below; bit 2 is the one that
            // picked the hotter temperature.
            other.tmp |= 1;
            ignites = true;
        }
        else if ((rt == PT_PLSM && !(other.tmp & 4)) || (rt == PT_LAVA && other.ctype != PT_BMTL))
            ignites = true;
        if (ignites)
        {
            // A negative result means no fire was made, so temperature and tmp are left alone, but
            // the scan still ends.
            if (sim->CreatePart(i, x, y, PT_FIRE) >= 0)
            {
                parts[i].temp += float(rng.Between(0, 99));
                parts[i].tmp |= 1;
            }
            return true;
        }
        return false;
    });
    return gone ? 1 : 0;
}
