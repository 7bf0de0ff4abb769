#pragma once
#include <cmath>
#include "sim/SimulationConfig.h"

// Small checks shared by the simulation tools.
namespace tool_detail
{
inline bool InField(int x, int y)
{
    return x >= 0 && y >= 0 && x < XRES && y < YRES;
}

// A strength that is not a finite number would spread NaN or infinity through the grids: refused.
inline bool UsableStrength(float strength)
{
    return std::isfinite(strength);
}

inline float ClampAir(float v)
{
    return v < -256.0f ? -256.0f : (v > 256.0f ? 256.0f : v);
}

inline float ClampTemp(float t)
{
    if (t > MAX_TEMP)
        return MAX_TEMP;
    if (t < MIN_TEMP)
        return MIN_TEMP;
    return t;
}
}
