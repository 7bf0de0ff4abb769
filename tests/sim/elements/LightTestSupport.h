#pragma once
// Shared by the filter, photon, pipe and lightning tests.
#include <utility>
#include "sim/elements/ElectricityTestSupport.h"
#include "sim/elements/ElementCalls.h"

// A particle record that lives in no field, for the functions that read one.
inline Particle Part(int type, int ctype = 0, int life = 0, int tmp = 0, float temp = 295.15f)
{
    Particle p{};
    p.type = type;
    p.ctype = ctype;
    p.life = life;
    p.tmp = tmp;
    p.temp = temp;
    return p;
}

// The field's generator state, to see whether a step drew from it.
inline std::pair<uint64_t, uint64_t> GeneratorState(const Simulation &sim)
{
    const RandomGenerator &rng = sim.rng;
    return {rng.s0, rng.s1};
}
