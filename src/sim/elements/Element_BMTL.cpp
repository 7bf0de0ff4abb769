/*
 * Sets up a conducting metal and runs its corrosion, which is kept in tmp. Above 1 the counter
 * ticks down and can turn neighbouring METL and IRON into more BMTL; at exactly 1 the particle
 * waits for a rare chance to become BRMT; at 0 or below Update does nothing.
 */
#include "sim/elements/Element_BMTL.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_BMTL::Element_BMTL()
{
    Identifier = "DEFAULT_PT_BMTL";
    Name = "BMTL";
    Colour = 0x505070;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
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
    Meltable = 1;
    Hardness = 1;
    Weight = 42;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Breakable metal. Common conductive building material, can melt and break under pressure.";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 1.0f;
    HighPressureTransition = ST;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 1273.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 2743.15f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 28.9f;
    BoilingLatentHeat = 634.3f;
    BondStrength = 20.0f;
    BondBlocksAir = 1;
    GammaAbsorption = 100.0f;
    Element::Update = &Element_BMTL::Update;
}

Element MakeElement_BMTL()
{
    return Element_BMTL();
}

int Element_BMTL::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    if (self.tmp > 1)
    {
        // Corrosion spreads while the counter runs down; metal it reaches starts a little lower.
        self.tmp--;
        // The callback returns false throughout, so one pass visits the whole ring and may convert
        // several neighbours, each with its own 1 in 100 chance.
        ScanNeighbours(pmap, x, y, 1, [&](int r, int dx, int dy) {
            const int rt = TYP(r);
            if ((rt != PT_METL && rt != PT_IRON) || !rng.Chance(1, 100))
                return false;
            sim->ChangePartType(ID(r), x + dx, y + dy, PT_BMTL);
            int t = self.tmp;
            // The counter passed on shrinks, which bounds the spread. With tmp at 20 the neighbour
            // gets 16 to 20; at 8 it gets 4 to 8. From 7 down both particles drop straight to 1,
            // so neither spreads any further and both are left to crumble.
            if (t <= 7)
            {
                self.tmp = 1;
                t = 1;
            }
            else
                t -= rng.Between(0, 4);
            parts[ID(r)].tmp = t;
            return false;
        });
    }
    else if (self.tmp == 1 && rng.Chance(1, 1000))
    {
        // Weakened metal crumbles.
        self.tmp = 0;
        sim->ChangePartType(i, x, y, PT_BRMT);
    }
    return 0;
}
