/*
 * Sets up a frozen solid that melts into DSTW at 273.15 and turns to fog beside a spark or living
 * fog. The constructor fills in the settings and hooks in Update, which leaves the neighbour
 * search to ScanNeighbours with radius 1. Update returns 1 when the particle was removed on the
 * way, otherwise 0.
 */
#include "sim/elements/Element_RIME.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_RIME::Element_RIME()
{
    Identifier = "DEFAULT_PT_RIME";
    Name = "RIME";
    Colour = 0xcccccc;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.0f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 30;
    Weight = 100;
    // Starts 30 degrees below the melting threshold of 273.15.
    Temperature = 243.15f;
    HeatConduct = 100;
    Description = "Solid, created when steam cools rapidly and goes through sublimation.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 273.15f;
    HighTemperatureTransition = PT_DSTW;

    MeltingLatentHeat = 52.0f;
    BoilingLatentHeat = 350.0f;
    SpecificHeat = 2.0f;
    HeatTransferScale = 0.5f;
    GammaAbsorption = 20.0f;

    Element::Update = &Element_RIME::Update;
}

Element MakeElement_RIME()
{
    return Element_RIME();
}

int Element_RIME::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    // Every qualifying neighbour changes the particle again, so the last one in the scan sets the life.
    const bool gone = ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
        const int rt = TYP(r);
        const Particle &other = parts[ID(r)];
        // Fog counts only while its life is above 0, so spent fog starts no further change.
        if (rt != PT_SPRK && (rt != PT_FOG || other.life <= 0))
            return false;
        // True means the particle is gone: its life must not be written any more and the scan has
        // to stop.
        if (sim->ChangePartType(i, x, y, PT_FOG))
            return true;
        // Fog hands on its own remaining life, so fog with 40 left makes fog with 40.
        self.life = rt == PT_SPRK ? sim->rng.Between(60, 119) : other.life;
        return false;
    });
    return gone ? 1 : 0;
}
