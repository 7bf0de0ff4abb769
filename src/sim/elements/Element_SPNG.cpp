/*
 * Soaks up, shares and gives off water, with the load held in life as a count of units. Update
 * first takes water in or squeezes it out, then evens the load with a nearby sponge, and last
 * spends water as steam against fire or heat. The order matters, as each step works on the load
 * the one before it left. Graphics darkens the sponge by the same load.
 */
#include "sim/elements/Element_SPNG.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_SPNG::Element_SPNG()
{
    Identifier = "DEFAULT_PT_SPNG";
    Name = "SPNG";
    Colour = 0xffbe30;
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
    Flammable = 20;
    Explosive = 0;
    Meltable = 0;
    Hardness = 30;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Sponge, absorbs water. Is not a moving solid.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    // The one transition this element has: too much heat turns it into fire.
    HighTemperature = 2730.0f;
    HighTemperatureTransition = PT_FIRE;

    GammaAbsorption = 20.0f;

    Element::Update = &Element_SPNG::Update;
    Element::Graphics = &Element_SPNG::Graphics;
}

Element MakeElement_SPNG()
{
    return Element_SPNG();
}

namespace
{
constexpr int Capacity = 50;
constexpr float SteamingPoint = 374.0f;

// The eight neighbours column by column: x - 1 with y - 1, y, y + 1, then x, then x + 1.
constexpr int NeighbourX[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int NeighbourY[8] = {-1, 0, 1, -1, 1, -1, 0, 1};

// Fills each empty neighbour with a new particle of type t while the sponge still holds water; calls
// made(index of the new particle) for each. Returns how many were made.
template <typename Made> int FillEmptyNeighbours(Simulation *sim, int i, int x, int y, int t, Made made)
{
    Particle &self = sim->parts[i];
    int count = 0;
    for (int k = 0; k < 8; k++)
    {
        const int nx = x + NeighbourX[k], ny = y + NeighbourY[k];
        // The load is tested again for each neighbour, so a sponge holding 2 units makes at most 2
        // particles.
        if (sim->pmap[ny][nx] || self.life <= 0)
            continue;
        const int np = sim->CreatePart(-1, nx, ny, t);
        // A failed creation costs no water.
        if (np < 0)
            continue;
        self.life--;
        made(np);
        count++;
    }
    return count;
}

void TakeUp(Simulation *sim, int i, int x, int y, int startLife)
{
    RandomGenerator &rng = sim->rng;
    Particle &self = sim->parts[i];
    // A negative load (only a script makes one) counts as dry.
    const int held = startLife < 0 ? 0 : startLife;
    // The odds shrink as the sponge fills. For water it is 50 in 500 when dry, 1 in 10, but 50 in
    // 10300 at 49 units. The load at the start of the update is used, so all eight neighbours face
    // the same odds.
    const int d = held * 10000 / Capacity + 500;
    for (int k = 0; k < 8; k++)
    {
        // Tested per neighbour, as several can be absorbed in one pass and the load must stop at
        // Capacity.
        if (self.life >= Capacity)
            break;
        const int nx = x + NeighbourX[k], ny = y + NeighbourY[k];
        const int r = sim->pmap[ny][nx];
        if (!r)
            continue;
        Particle &other = sim->parts[ID(r)];
        switch (TYP(r))
        {
        case PT_WATR:
        case PT_DSTW:
        case PT_SLTW:
            if (rng.Chance(50, d))
            {
                // The neighbour's tmp sets the chance of leaving salt behind; in that case the
                // sponge gains no water.
                if (rng.Chance(other.tmp, 2147483647))
                {
                    sim->ChangePartType(ID(r), nx, ny, PT_SALT);
                    other.tmp = 0;
                }
                else
                {
                    sim->KillPart(ID(r));
                    self.life++;
                }
            }
            break;
        case PT_FRZW:
            if (rng.Chance(500, d))
            {
                self.life++;
                sim->KillPart(ID(r));
            }
            break;
        case PT_PSTE:
            if (rng.Chance(20, d))
            {
                self.life++;
                sim->CreatePart(ID(r), nx, ny, PT_CLST);
            }
            break;
        case PT_CBNW:
            if (rng.Chance(100, d))
            {
                self.life++;
                sim->ChangePartType(ID(r), nx, ny, PT_CO2);
            }
            break;
        default:
            break;
        }
    }
}

// Tries up to nine random spots within two pixels and gives water to the first sponge found with
// less. A draw of the sponge's own pixel uses up a try.
void ShareWithSponge(Simulation *sim, int i, int x, int y)
{
    RandomGenerator &rng = sim->rng;
    Particle &self = sim->parts[i];
    for (int tries = 0; tries < 9; tries++)
    {
        const int dx = rng.Between(-2, 2);
        const int dy = rng.Between(-2, 2);
        if (!dx && !dy)
            continue;
        const int r = sim->pmap[y + dy][x + dx];
        if (TYP(r) != PT_SPNG)
            continue;
        Particle &other = sim->parts[ID(r)];
        const int theirs = other.life < 0 ? 0 : other.life;
        if (theirs >= self.life)
            continue;
        const int diff = self.life - theirs;
        // Loads of 10 and 3 become 7 and 6. Half of a difference of 1 would round to 0, so the
        // single unit moves whole and water can still wander.
        const int moved = diff == 1 ? 1 : diff / 2;
        other.life += moved;
        self.life -= moved;
        return;
    }
}
}

int Element_SPNG::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    const int startLife = self.life;
    const float p = sim->pressure[y / CELL][x / CELL];

    // A full sponge fails this test too, so at 50 units it drips into empty neighbours even at
    // normal pressure and temperature.
    if (startLife <= Capacity - 1 && p >= -3.0f && p <= 3.0f && self.temp <= SteamingPoint)
        TakeUp(sim, i, x, y, startLife);
    else
        FillEmptyNeighbours(sim, i, x, y, PT_DSTW, [](int) {});

    ShareWithSponge(sim, i, x, y);

    if (self.life < 1)
        return 0;

    int fires = 0;
    for (int k = 0; k < 8; k++)
    {
        const int r = pmap[y + NeighbourY[k]][x + NeighbourX[k]];
        if (TYP(r) != PT_FIRE)
            continue;
        fires++;
        Particle &fire = parts[ID(r)];
        // A fire with life 150 loses 2 and one with 61 loses 1; at 2 or less it is left alone.
        if (fire.life > 60)
            fire.life -= fire.life / 60;
        else if (fire.life > 2)
            fire.life--;
    }
    if (!fires)
    {
        // Without fire, steam needs heat; with fire next to it, the sponge steams at whatever
        // temperature it has.
        if (self.temp < SteamingPoint)
            return 0;
    }
    else
    {
        // Fire costs a third of the load at once: 30 units become 20.
        if (self.life > 3)
            self.life -= self.life / 3;
        // Half the fires, rounded down, must be answered by steam: 5 count as 2, while a single
        // one still counts.
        if (fires != 1)
            fires /= 2;
    }

    // The steam takes the sponge's temperature before the sponge cools, so from 400 three puffs
    // come out at 400, 380 and 360.
    const int steam = FillEmptyNeighbours(sim, i, x, y, PT_WTRV, [&](int np) {
        parts[np].temp = self.temp;
        self.temp -= 20.0f;
    });
    // Fires the steam could not answer dry the sponge out by themselves.
    const int shortfall = fires - steam;
    // With 8 fires counted as 4 and one puff made, 3 more units go. Without fires this is never
    // positive.
    if (shortfall > 0)
        self.life = self.life > shortfall ? self.life - shortfall : 0;
    return 0;
}

int Element_SPNG::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *colB, int *, int *, int *, int *)
{
    // Past 20 units every channel is at its floor; a negative load (a script's) counts as dry.
    int held = cpart->life < 0 ? 0 : (cpart->life > 20 ? 20 : cpart->life);
    // Two units take 30 off each channel, so a blue of 48 falls to 18 and is raised to its floor
    // of 20.
    const int darken = 15 * held;
    *colR -= darken;
    *colG -= darken;
    *colB -= darken;
    if (*colR <= 50)
        *colR = 50;
    if (*colG <= 50)
        *colG = 50;
    if (*colB <= 20)
        *colB = 20;
    return 0;
}
