/*
 * Sets up snow that melts by its ctype and dissolves into salt water on contact with SALT or SLTW.
 * Update first cools snow that came from FRZW, then scans the direct neighbours. It returns 1 if
 * the particle was removed during the scan.
 */
#include "sim/elements/Element_SNOW.h"
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_SNOW::Element_SNOW()
{
    Identifier = "DEFAULT_PT_SNOW";
    Name = "SNOW";
    Colour = 0xC0E0FF;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.01f;
    AirLoss = 0.96f;
    Loss = 0.9f;
    Collision = -0.1f;
    Gravity = 0.05f;
    Diffusion = 0.01f;
    HotAir = -0.00005f;
    Falldown = 1;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    PhotonReflectWavelengths = 0x03FFFFFF;
    Weight = 50;
    Temperature = 265.15f;
    HeatConduct = 46;
    Description = "Light particles. Created when ICE breaks under pressure.";

    Properties = TYPE_PART | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 252.05f;
    HighTemperatureTransition = ST;  // melts into the element in its ctype (water by default)

    MeltingLatentHeat = 52.0f;
    BoilingLatentHeat = 350.0f;
    // HeatTransferScale below is the reciprocal of this value, 1 / 2.0.
    SpecificHeat = 2.0f;
    HeatTransferScale = 0.5f;
    GammaAbsorption = 15.0f;

    Element::Update = &Element_SNOW::Update;
}

Element MakeElement_SNOW()
{
    return Element_SNOW();
}

int Element_SNOW::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // Snow from freezing water keeps cooling.
    if (self.ctype == PT_FRZW)
        self.temp = ClampFloat(self.temp - 1.0f, 0.0f, 99999.0f);
    const bool gone = ScanNeighbours(pmap, x, y, 1, [&](int r, int dx, int dy) {
        const int rt = TYP(r);
        // The type is tested first, so a random number is drawn only for salty neighbours, each
        // with its own chance of 1 in 333.
        if ((rt != PT_SALT && rt != PT_SLTW) || !rng.Chance(1, 333))
            return false;
        // If this change removes the snow, the neighbour is left as it was and the scan ends.
        if (sim->ChangePartType(i, x, y, PT_SLTW))
            return true;
        // The partner changes too: a grain of SALT is used up and becomes SLTW, so one grain and
        // one snow give two salt water particles.
        sim->ChangePartType(ID(r), x + dx, y + dy, PT_SLTW);
        return false;
    });
    return gone ? 1 : 0;
}
