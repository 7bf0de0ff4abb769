/*
 * Simulates mercury whose volume follows its temperature. A particle stands for itself plus the
 * units in its tmp, and Update compares tmp with a capacity that shrinks with heat. Below capacity
 * it swallows neighbouring mercury; otherwise it pushes units out as new particles, and both ways
 * keep the total the same. LiquidLevels::Level then works on the same tmp field.
 */
#include "sim/elements/Element_MERC.h"
#include <algorithm>
#include "core/RandomGenerator.h"
#include "sim/elements/LiquidLevels.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_MERC::Element_MERC()
{
    Identifier = "DEFAULT_PT_MERC";
    Name = "MERC";
    Colour = 0x8C8285;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.8f;
    Collision = 0.0f;
    Gravity = 0.3f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 60;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Mercury. Volume changes with temperature, Conductive.";

    Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTABSORB | PROP_LIFE_DEC | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    BoilingPoint = 630.15f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    BoilingLatentHeat = 75.0f;
    GammaAbsorption = 120.0f;
    Element::Create = &Element_MERC::Create;
    Element::Update = &Element_MERC::Update;
}

Element MakeElement_MERC()
{
    return Element_MERC();
}

void Element_MERC::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    // Ten units on top of the particle itself, so mercury placed by hand can expand when heated.
    part.tmp = 10;
}

int Element_MERC::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // Capacity per particle falls with the temperature. Below 0 K (a script's value; -1 is set to 0) and
    // for NaN the capacity of 0 K holds, and the bound above keeps the conversions defined.
    if (self.temp == -1.0f)
        self.temp = 0.0f;
    float t = self.temp;
    if (!(t >= 0.0f))
        t = 0.0f;
    t = std::min(t, 1.0e9f);
    // At 295.15 K this is 10000 / 296.15 - 1 = 32.77, cut to 32; at 0 K it is 9999.
    int capacity = int(10000.0f / (t + 1.0f) - 1.0f);
    // Chance makes up for the fraction cut off above. At 295.15 K the odds are 10000 % 296 = 232
    // in 296, so the capacity is 33 in about 78 percent of updates and 32 in the others.
    const int odds = 10000 % (int(t) + 1);
    const unsigned over = unsigned(t + 1.0f);
    if (over != 0 && rng.Chance(odds, int(over)))
        capacity++;

    self.tmp = std::clamp(self.tmp, 0, 10000);

    if (self.tmp < capacity)
    {
        // Room for more: take in whole neighbours.
        ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
            if (TYP(r) != PT_MERC || !rng.Chance(1, 3))
                return false;
            // Summed in 64 bits because the neighbour's tmp, unlike this one's, has not been
            // clamped yet.
            const long long held = (long long)self.tmp + parts[ID(r)].tmp;
            if (held < capacity)
            {
                // The extra 1 is the swallowed particle itself. Two particles with tmp 10 stand
                // for 11 units each; the one left has tmp 21 and stands for 22. As held is below
                // the capacity, the result never exceeds it.
                self.tmp = int(held + 1);
                sim->KillPart(ID(r));
            }
            return self.tmp >= capacity;
        });
    }
    else
    {
        // Too much: one unit into each empty neighbour position.
        const int keep = std::max(capacity, 0);
        for (int dx = -1; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++)
            {
                // The last test is repeated for each position because tmp falls with every
                // particle made; spreading stops at the capacity.
                if ((!dx && !dy) || pmap[y + dy][x + dx] || keep >= self.tmp)
                    continue;
                const int np = sim->CreatePart(-1, x + dx, y + dy, PT_MERC);
                if (np < 0)
                    continue;
                // Paid for only after the particle exists, so a failed creation loses no mercury.
                self.tmp--;
                parts[np].temp = self.temp;
                parts[np].dcolour = self.dcolour;
                // Replaces the 10 units that Create hands out. The new particle is itself the unit
                // taken from tmp, and anything more would make mercury from nothing.
                parts[np].tmp = 0;
            }
    }
    LiquidLevels::Level(sim, i, x, y, PT_MERC, &Particle::tmp, 4);
    return 0;
}
