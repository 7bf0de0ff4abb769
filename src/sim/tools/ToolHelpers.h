#pragma once
#include <cmath>

// Small checks shared by the simulation tools.
namespace tool_detail
{
// A strength that is not a finite number would spread NaN or infinity through the grids: refused.
inline bool UsableStrength(float strength)
{
    return std::isfinite(strength);
}
}
