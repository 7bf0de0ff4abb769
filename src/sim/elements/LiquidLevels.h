#pragma once
// Helpers of the liquids that pass an amount (acid strength, mercury held) to a neighbour of their kind.
#include <algorithm>
#include <climits>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

namespace LiquidLevels
{
// Moves half the difference (at least one unit) from `mine` to `theirs` when theirs, counted as 0 when
// negative, is below mine. Worked in 64 bits: a script can put any value in either field.
inline void ShareDown(int &mine, int &theirs)
{
    if (std::max(theirs, 0) >= mine)
        return;
    const long long d = (long long)mine - theirs;
    const long long half = d == 1 ? 1 : d / 2;
    theirs = int((long long)theirs + half);
    mine = int((long long)mine - half);
}

// `times` tries at a random position of the 5 x 5 area (x offset drawn first) that level the field of
// a particle of the same type found there.
inline void Level(Simulation *sim, int i, int x, int y, int type, int Particle::*field, int times)
{
    RandomGenerator &rng = sim->rng;
    Particle &self = sim->parts[i];
    for (int k = 0; k < times; k++)
    {
        const int dx = rng.Between(-2, 2);
        const int dy = rng.Between(-2, 2);
        if (!dx && !dy)
            continue;
        const int r = sim->pmap[y + dy][x + dx];
        if (TYP(r) == type)
            ShareDown(self.*field, sim->parts[ID(r)].*field);
    }
}

inline int SaturatingAdd(int a, int b)
{
    return int(std::clamp((long long)a + b, (long long)INT_MIN, (long long)INT_MAX));
}

// Acid or caustic gas i eats neighbour n of hardness h, unless glass lies between them: it loses one
// unit of strength and takes the heat of the reaction.
inline void Dissolve(Simulation *sim, int i, int n, int h)
{
    if (sim->TypeAtMidpoint(i, n, PT_GLAS) == PT_GLAS)
        return;
    Particle &self = sim->parts[i];
    self.life--;
    self.temp += float(std::max(0LL, 7 * (60 - (long long)h)));
    sim->KillPart(n);
}

// Removes acid or caustic gas i once its strength (life) is down to `limit`; says whether it did.
inline bool UsedUp(Simulation *sim, int i, int limit)
{
    if (sim->parts[i].life > limit)
        return false;
    sim->KillPart(i);
    return true;
}
}
