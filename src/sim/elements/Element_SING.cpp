/*
 * Sets up a singularity that drags the air pressure down, swallows its neighbours and finally
 * bursts. Create gives it a starting life, and each particle swallowed adds 3 to life and 1 to
 * tmp. While life is above 0, Update pulls and eats. Once life has run out, tmp decides the
 * strength of the burst, after which the particle is killed and Update returns 1.
 */
#include "sim/elements/Element_SING.h"
#include "core/RandomGenerator.h"
#include <cmath>
#include <cstdlib>
#include "core/Numeric.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "sim/elements/NeighbourScan.h"
#include "sim/elements/SaturatedInt.h"

Element_SING::Element_SING()
{
    Identifier = "DEFAULT_PT_SING";
    Name = "SING";
    Colour = 0x242424;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.36f;
    AirLoss = 0.96f;
    Loss = 0.8f;
    Collision = 0.1f;
    Gravity = 0.12f;
    HotAir = -0.001f;
    Falldown = 1;
    Hardness = 0;
    Weight = 86;
    Temperature = 295.15f;
    HeatConduct = 70;

    Description = "Singularity. Creates huge amounts of negative pressure and destroys everything.";

    Properties = TYPE_PART | PROP_LIFE_DEC;
    Element::Create = &Element_SING::Create;

    Element::Update = &Element_SING::Update;
}

Element MakeElement_SING()
{
    return Element_SING();
}

void Element_SING::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = sim->rng;
    part.life = rng.Between(60, 109);
}

int Element_SING::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    const int cx = x / CELL, cy = y / CELL;
    float (*P)[CELL_COLUMNS] = sim->pressure;
    // The pull grows with life. With life 100 and pressure 0, a side cell moves a tenth of the way
    // to -100, to -10, while the particle's own cell stays at 0.
    const float L = -float(self.life);

    // The pull is lopsided: the cells above, below and under the singularity are only ever raised towards
    // -life, four of the others always move towards it, and two corners are left alone.
    for (int dy : {0, 1, -1})
    {
        float &p = P[cy + dy][cx];
        if (L > p)
            p += (L - p) * 0.1f;
    }
    for (const auto &c : {std::pair{1, 0}, std::pair{1, 1}, std::pair{-1, 0}, std::pair{-1, -1}})
    {
        float &p = P[cy + c.second][cx + c.first];
        p += (L - p) * 0.1f;
    }

    if (self.life > 0)
    {
        ScanNeighbours(pmap, x, y, 1, [&](int r, int rx, int ry) {
            // Diamond is spared; each other neighbour is taken up with chance one in three.
            if (TYP(r) == PT_DMND || !rng.Chance(1, 3))
                return false;
            const int t = TYP(r);
            const int n = ID(r);
            Particle &other = parts[n];
            // Read anew for each neighbour, because earlier ones in this scan may have raised it.
            const int l = self.life;
            if (t == PT_SING && other.life > 10)
            {
                // Two singularities merge only if the sum fits under 255: 200 and 50 become 250,
                // while 200 and 60 leave each other alone. One with life 10 or less is swallowed
                // like ordinary matter.
                if ((long long)l + other.life <= 255)
                {
                    self.life = l + other.life;
                    self.temp = ClampFloat(other.temp + self.temp, MIN_TEMP, MAX_TEMP);
                    sim->KillPart(n);
                }
            }
            else if (l > 252)
            {
                if (t != PT_SING && rng.Chance(1, 1000))
                {
                    const int k = sim->CreatePart(n, x + rx, y + ry, PT_SING);
                    if (k >= 0)
                    {
                        parts[k].life = rng.Between(60, 109);
                        // A black hole taken over in its slot leaves no flag to swallow its successor.
                        if (t == PT_NBHL)
                            sim->Internals().blackHoleMap[y + ry][x + rx] = 0;
                    }
                }
            }
            else
            {
                // Saturated, so a very large count cannot overflow.
                self.tmp = AddSaturated(self.tmp, 1);
                self.life = l + 3;
                self.temp = ClampFloat(other.temp + self.temp, MIN_TEMP, MAX_TEMP);
                sim->KillPart(n);
            }
            return false;
        });
        return 0;
    }

    // The burst adds tmp to the pressure of the surrounding cells; the edges are tested because
    // the block may reach outside the grid.
    for (int ny = cy - 1; ny <= cy + 1; ny++)
        for (int nx = cx - 1; nx <= cx + 1; nx++)
            if (nx >= 0 && ny >= 0 && nx < CELL_COLUMNS && ny < CELL_ROWS)
                P[ny][nx] += float(self.tmp);
    // Widened before taking the absolute value, since the lowest int has no positive counterpart.
    const long long a = std::llabs((long long)self.tmp);
    // The ceiling equals the result for 255: 255 >> 3 is 31, and 31 * 31 * pi is 3019. A tmp of 80
    // gives 314, one below 8 gives none.
    int count = 3019;
    if (a <= 255)
    {
        const long long side = a >> 3;
        count = int(double(side * side) * M_PI);
    }
    for (int k = 0; k < count; k++)
    {
        int type = PT_PHOT;
        switch (rng.Next31() % 3)
        {
        case 1:
            type = PT_NEUT;
            break;
        case 2:
            type = PT_ELEC;
            break;
        default:
            break;
        }
        const int n = sim->CreatePart(-3, x, y, type);
        if (n < 0)
        {
            // A full particle array stays full for the rest of the burst.
            if (sim->Internals().firstFreeIndex < 0)
                break;
            continue;
        }
        Particle &part = parts[n];
        part.life = rng.Between(0, 299);
        part.temp = 49999.0f;
        // A random direction over the full circle, with a speed from 0 up to 5.
        const float angle = float(double(rng.Uniform01() * 2.0f) * M_PI);
        const float speed = rng.Uniform01() * 5.0f;
        part.vx = std::cos(angle) * speed;
        part.vy = std::sin(angle) * speed;
    }
    sim->KillPart(i);
    return 1;
}
