#include "sim/elements/Element_CBNW.h"
#include <algorithm>
#include <climits>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"
#include "sim/elements/WaterFamily.h"

Element_CBNW::Element_CBNW()
{
    Identifier = "DEFAULT_PT_CBNW";
    Name = "BUBW";
    Colour = 0x2030D0;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Collision = 0.0f;
    Gravity = 0.1f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 30;
    Temperature = 293.15f;
    HeatConduct = 29;
    Description = "Carbonated water. Slowly releases CO2.";
    HudShowsTmp2 = true;

    Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = 273.15f;
    LowTemperatureTransition = PT_ICEI;
    HighTemperature = 373.0f;
    HighTemperatureTransition = PT_WTRV;

    GammaAbsorption = 15.0f;

    Element::Update = &Element_CBNW::Update;
    Element::Graphics = &Element_CBNW::Graphics;
}

Element MakeElement_CBNW()
{
    return Element_CBNW();
}

namespace
{
// Counts one step up or down without leaving the int range (a script may set any timer).
int StepTimer(int value, int step)
{
    const long long next = (long long)value + step;
    return int(std::clamp(next, (long long)INT_MIN, (long long)INT_MAX));
}
}

int Element_CBNW::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    float &cellPressure = sim->pressure[y / CELL][x / CELL];
    // The gas lets its pressure out into the cell; ctype 5 tells the CO2 it came from carbonated water.
    // False when the change removed the particle.
    auto release = [&](float amount) {
        if (sim->ChangePartType(i, x, y, PT_CO2))
            return false;
        self.ctype = 5;
        cellPressure += amount;
        return true;
    };

    if (cellPressure <= 3.0f)
    {
        if (cellPressure <= -0.5f || rng.Chance(1, 4000))
        {
            if (!release(0.5f))
                return 1;
        }
    }

    // Shimmer: rests at 20 and now and then jumps somewhere in 0..39, then drifts back.
    if (self.tmp2 == 20)
    {
        if (rng.Chance(1, 200))
            self.tmp2 = rng.Between(0, 39);
    }
    else if (self.tmp2 >= 21)
        self.tmp2--;
    else
        self.tmp2++;

    if (self.tmp > 0)
    {
        if (self.tmp == 1 && rng.Chance(3, 4))
        {
            if (!release(0.2f))
                return 1;
        }
        self.tmp--;
    }

    const bool gone = ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
        const int rt = TYP(r), n = ID(r);
        const int props = sim->elements[rt].Properties;

        bool timerStarted = false;
        if ((props & TYPE_PART) && self.tmp == 0 && rng.Chance(1, 83))
        {
            self.tmp = rng.Between(0, 24);
            timerStarted = true;
        }
        bool share = true;
        if (!timerStarted && (props & TYPE_SOLID))
        {
            if (rt == PT_DMND || rt == PT_GLAS)
                return false;
            // No release against a solid once the pressure reaches 1.
            if (self.tmp == 0)
                return rng.Chance(TruncateToInt(2.0f - cellPressure), 6667) && !release(0.2f);
            share = false;
        }

        if (share && rt == PT_CBNW)
        {
            // A group fizzes out together. A neighbour with a higher index has its turn later in this frame
            // and counts its timer down once more.
            Particle &other = parts[n];
            const int a = self.tmp, b = other.tmp;
            if (a == 0 && b != 0)
                self.tmp = i < n ? StepTimer(b, -1) : b;
            else if (a != 0 && b == 0)
                other.tmp = i < n ? StepTimer(a, 1) : a;
            return false;
        }

        if (rt == PT_RBDM || rt == PT_LRBD)
            return WaterFamily::WarmEnoughToIgnite(sim, self) && rng.Chance(1, 166) &&
                   WaterFamily::Ignite(sim, i, x, y, false);
        if (rt == PT_FIRE && parts[n].ctype != PT_WATR)
            return WaterFamily::QuenchFire(sim, rng, i, n, 50);
        return false;
    });
    return gone ? 1 : 0;
}

int Element_CBNW::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *colB, int *, int *, int *, int *)
{
    // Beyond +-255 every channel is already saturated; the bound keeps the sums inside the int range.
    const int d = std::clamp(cpart->tmp2, -1000, 1000) - 20;
    *colR += d;
    *colG += 2 * d;
    *colB += 8 * d;
    return 0;
}
