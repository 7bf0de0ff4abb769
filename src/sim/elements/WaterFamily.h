#pragma once
#include <cstdint>
// What the salt-carrying waters (WATR, DSTW, SLTW) share: the salt content in tmp, read as a fraction of
// 2^31, and the rules by which it spreads and grows.
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "records/Particle.h"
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

// The types a water of one kind can react with, one bit per type. A neighbourhood holding none of
// them leaves the water as it is and draws nothing, so the scan can be passed over.
struct Reactants
{
    uint64_t bits[PT_NUM / 64] = {};

    constexpr void Add(int type) { bits[type >> 6] |= uint64_t(1) << (type & 63); }
    constexpr uint64_t Has(int pmapValue) const
    {
        const int type = TYP(pmapValue);
        return (bits[type >> 6] >> (type & 63)) & 1;
    }
};

// Salt, fire and rubidium always get the scan's attention (their tests depend on the particles); the
// waters and plants only where the kind has odds for them.
constexpr Reactants ReactantsOf(const Kind &kind)
{
    Reactants r;
    r.Add(PT_SALT);
    r.Add(PT_FIRE);
    r.Add(PT_RBDM);
    r.Add(PT_LRBD);
    if (kind.shareWithWatr)
        r.Add(PT_WATR);
    if (kind.shareWithDstw)
        r.Add(PT_DSTW);
    if (kind.shareWithSltw)
        r.Add(PT_SLTW);
    if (kind.plantOdds)
        r.Add(PT_PLNT);
    return r;
}

// Whether any of the nine positions around and at (x, y) holds a reactant. The centre is the water
// itself; an empty position (0) is no reactant. `own` is the water's type: where the kind does not
// react with its own type, a water inside a body of its own (the common case) is told by one compare.
inline bool AnyReactant(const int pmap[YRES][XRES], int x, int y, int own, const Reactants &reactants)
{
    const int *rows[3] = {pmap[y - 1] + x, pmap[y] + x, pmap[y + 1] + x};
    if (!reactants.Has(own))
    {
        int other = 0;
        for (const int *row : rows)
            other |= (row[-1] ^ own) | (row[0] ^ own) | (row[1] ^ own);
        if (!(other & PMAPMASK))
            return false;
    }
    uint64_t any = 0;
    for (const int *row : rows)
        any |= reactants.Has(row[-1]) | reactants.Has(row[0]) | reactants.Has(row[1]);
    return any != 0;
}

// Scans the eight neighbours of water i column by column and lets it react with each; true when the
// water is gone (used up putting out a fire, or removed by a change of type).
bool TouchNeighbours(Simulation *sim, int i, int x, int y, int pmap[YRES][XRES], const Kind &kind);
}

