#pragma once
// What the salt-carrying waters (WATR, DSTW, SLTW) share: the salt content in tmp, read as a fraction of
// 2^31, and the rules by which it spreads and grows.
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Particle.h"
#include "sim/Simulation.h"

namespace WaterFamily
{
// Above this salt content water is salt water; at or below the second it is distilled.
constexpr int SaltWaterAbove = 322122546;     // 0x13333332
constexpr int DistilledAtOrBelow = 64424510;  // 0x3D70A3E

// A grain of salt taken up moves the content halfway towards pure salt. Repeated dissolving reaches
// 2^31, which does not fit a tmp: it is held as the largest int.
inline int Dissolved(int salt)
{
    return TruncateToInt(float(salt) * 0.5f + 1073741824.0f);
}

// Two waters in contact share their salt evenly (in single precision, as the contents always were).
inline void ShareSalt(Particle &a, Particle &b)
{
    const int mean = TruncateToInt((float(a.tmp) + float(b.tmp)) * 0.5f);
    a.tmp = mean;
    b.tmp = mean;
}

// Water i puts out the fire beside it and, with chance 1 in `odds`, is used up doing it; true when the
// water is gone.
inline bool QuenchFire(Simulation *sim, RandomGenerator &rng, int i, int fire, int odds)
{
    sim->KillPart(fire);
    if (!rng.Chance(1, odds))
        return false;
    sim->KillPart(i);
    return true;
}

// Rubidium sets water i on fire: a short flame that, unless `keepCtype`, remembers it was water. True
// when the change removed the particle instead.
inline bool Ignite(Simulation *sim, int i, int x, int y, bool keepCtype)
{
    if (sim->ChangePartType(i, x, y, PT_FIRE))
        return true;
    sim->parts[i].life = 4;
    if (!keepCtype)
        sim->parts[i].ctype = PT_WATR;
    return false;
}

// Whether water touching rubidium is warm enough to catch fire with it.
inline bool WarmEnoughToIgnite(const Simulation *sim, const Particle &part)
{
    return sim->legacyHeat || part.temp > 285.15f;
}

// How one kind of salt-carrying water treats its neighbours: the odds (1 in N, 0 for never) of each
// reaction and who it reacts with.
struct Kind
{
    int dissolveOdds;        // a SALT grain dissolves into it
    int shareWithWatr;       // salt contents are shared with a WATR neighbour
    int shareWithDstw;
    int shareWithSltw;
    int plantOdds;           // a PLNT neighbour dies
    bool quenchesWaterFire;  // also puts out fire that was water itself (ctype WATR)
    float ignitesAbove;      // rubidium sets it on fire above this temperature (any in legacy heat mode)
    bool flameKeepsCtype;    // the flame keeps the water's ctype instead of remembering WATR
};

// Scans the eight neighbours of water i column by column and lets it react with each; true when the
// water is gone (used up putting out a fire, or removed by a change of type).
bool TouchNeighbours(Simulation *sim, int i, int x, int y, int pmap[YRES][XRES], const Kind &kind);
}

