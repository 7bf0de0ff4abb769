/*
 * Describes steam and updates it each frame in three steps: a chance to turn to fire beside
 * rubidium, slow cooling of very hot steam marked with ctype PT_FIRE, then splitting into hydrogen
 * or oxygen. The order matters, since cooling can bring a particle back under the splitting limit.
 */
#include "sim/elements/Element_WTRV.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_WTRV::Element_WTRV()
{
    Identifier = "DEFAULT_PT_WTRV";
    Name = "WTRV";
    Colour = 0xA0A0FF;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 1.0f;
    AirDrag = 0.01f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Gravity = -0.1f;
    Diffusion = 0.75f;
    HotAir = 0.0003f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 4;
    Weight = 1;
    Temperature = 395.15f;
    HeatConduct = 48;
    Description = "Steam. Produced from hot water.";

    Properties = TYPE_GAS | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    // Steam starts at 395.15, above this limit, so fresh steam does not condense at once.
    LowTemperature = 374.0f;
    LowTemperatureTransition = ST;  // condenses into DSTW
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 52.0f;
    BoilingLatentHeat = 350.0f;
    SpecificHeat = 2.0f;
    GammaAbsorption = 15.0f;
    Element::Update = &Element_WTRV::Update;
}

Element MakeElement_WTRV()
{
    return Element_WTRV();
}

int Element_WTRV::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // Hot steam ignites rubidium; the legacy heat mode keeps it from doing so.
    ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
        const int rt = TYP(r);
        // The random draw comes last, so the generator advances only when the other conditions
        // hold.
        if ((rt == PT_RBDM || rt == PT_LRBD) && !sim->legacyHeat && self.temp > 285.15f && rng.Chance(1, 100))
        {
            // The steam particle itself becomes the fire, not the rubidium.
            sim->ChangePartType(i, x, y, PT_FIRE);
            self.life = 4;
            self.ctype = PT_WATR;
        }
        return false;
    });
    // Takes off 0.1 percent a frame: 4002 drops to about 3998, which escapes the split below.
    if (self.temp > 1273.0f && self.ctype == PT_FIRE)
        self.temp = self.temp * 0.999f;
    if (self.temp > 4000.0f)
    {
        // Split, one particle at a time; the core's maps take up the new type at the next frame.
        const bool hydrogen = rng.Chance(1, 2);
        self.ctype = 0;
        self.type = hydrogen ? PT_H2 : PT_O2;
    }
    return 0;
}
