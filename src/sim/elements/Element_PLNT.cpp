/*
 * Defines a plant that reacts to what touches it: it turns water into more plant, catches fire
 * from lava, sprouts vines next to wood and takes in smoke or CO2 to give off oxygen later. Update
 * scans the neighbours, then finishes the oxygen countdown held in life and records heat in tmp2.
 * Graphics reads tmp2 back, so scorching stays visible after cooling.
 */
#include "sim/elements/Element_PLNT.h"
#include <algorithm>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_PLNT::Element_PLNT()
{
    Identifier = "DEFAULT_PT_PLNT";
    Name = "PLNT";
    Colour = 0x0CAC00;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.95f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 20;
    Explosive = 0;
    Meltable = 0;
    Hardness = 10;
    PhotonReflectWavelengths = 0x0007C000;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 65;
    Description = "Plant, drinks water and grows.";

    // PROP_LIFE_DEC runs the countdown between taking in gas and giving off oxygen; without it
    // life would never fall to 2.
    Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 573.0f;
    HighTemperatureTransition = PT_FIRE;

    GammaAbsorption = 10.0f;
    Element::Update = &Element_PLNT::Update;
    Element::Graphics = &Element_PLNT::Graphics;
}

Element MakeElement_PLNT()
{
    return Element_PLNT();
}

int Element_PLNT::Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int, Particle *parts,
                         int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    ScanNeighbours(pmap, x, y, 1, [&](int r, int dx, int dy) {
        switch (TYP(r))
        {
        case PT_WATR:
            if (rng.Chance(1, 50))
            {
                // Passing the water's own index replaces that particle in place, so the plant
                // grows without using another slot.
                const int np = sim->CreatePart(ID(r), x + dx, y + dy, PT_PLNT);
                if (np >= 0)
                    parts[np].life = 0;
            }
            break;
        case PT_LAVA:
            if (rng.Chance(1, 50))
            {
                sim->ChangePartType(i, x, y, PT_FIRE);
                self.life = 4;
            }
            break;
        case PT_WOOD: {
            // A sprouting plant (tmp 1) puts vines next to the wood.
            const int n = rng.Next31();
            if (emptyNeighbours && !(n & 3) && self.tmp == 1)
            {
                // The offset is taken from the wood, not from the plant. For n = 40, n & 3 is 0,
                // 40 >> 3 = 5 gives ox = 1 and 40 >> 5 = 1 gives oy = 0, so the vine goes to the
                // right of the wood.
                const int ox = ((n >> 3) % 3) - 1, oy = ((n >> 5) % 3) - 1;
                if ((ox || oy) && !pmap[y + dy + oy][x + dx + ox])
                {
                    const int v = sim->CreatePart(-1, x + dx + ox, y + dy + oy, PT_VINE);
                    if (v >= 0)
                        parts[v].temp = self.temp;
                }
            }
            break;
        }
        case PT_SMKE:
        case PT_CO2:
            if (rng.Chance(1, 50))
            {
                sim->KillPart(ID(r));
                // Another intake before the countdown ends sets a new one, which puts off the
                // oxygen.
                self.life = rng.Between(60, 119);
            }
            break;
        default:
            break;
        }
        return false;
    });
    if (self.life == 2)
    {
        // The countdown from eating smoke or CO2 ends in a breath of oxygen.
        for (int dx = -1; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++)
                if ((dx || dy) && !pmap[y + dy][x + dx])
                    sim->CreatePart(-1, x + dx, y + dy, PT_O2);
        self.life = 0;
    }
    Element_PLNT::RememberHeat(self);
    return 0;
}

void Element_PLNT::RememberHeat(Particle &part)
{
    // The stored value is truncated, so 400.7 is kept as 400. A cooler reading fails the second
    // test and leaves the peak untouched.
    if (part.temp > 350.0f && part.temp > float(part.tmp2))
        part.tmp2 = TruncateToInt(part.temp);
}

int Element_PLNT::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *colB, int *, int *, int *, int *)
{
    // A plant once heated keeps a brown tint through tmp2.
    const float t = std::max(cpart->temp, float(cpart->tmp2));
    // At 400 K this adds 20 to red and blue and takes 50 from green. The limits stop the shift
    // from growing without end.
    if (t > 300.0f)
    {
        *colR += int(ClampFloat((t - 300.0f) * 0.2f, 0.0f, 58.0f));
        *colG -= int(ClampFloat((t - 300.0f) * 0.5f, 0.0f, 102.0f));
        *colB += int(ClampFloat((t - 300.0f) * 0.2f, 0.0f, 70.0f));
    }
    // A plant with a recorded peak never gets here, since its tmp2 is at least 350. At 173 K green
    // gains 25 and blue 66.
    if (t < 273.0f)
    {
        *colG += int(ClampFloat((273.0f - t) * 0.25f, 0.0f, 255.0f));
        *colB += int(ClampFloat((273.0f - t) * 0.6666667f, 0.0f, 255.0f));
    }
    return 0;
}
