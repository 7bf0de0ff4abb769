#pragma once
// What the salt-carrying waters (WATR, DSTW, SLTW) share: the salt content in tmp, read as a fraction of
// 2^31, and the rules by which it spreads and grows.
#include "core/Numeric.h"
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

// Whether water touching rubidium is warm enough to catch fire with it.
inline bool WarmEnoughToIgnite(const Simulation *sim, const Particle &part)
{
    return sim->legacyHeat || part.temp > 285.15f;
}
}
