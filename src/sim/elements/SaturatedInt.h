#pragma once
#include <climits>

// Integer particle fields can hold anything a script or a save put there: sums and products of them are
// formed in 64 bits and saturated at the ends of the int range rather than overflowing.
inline int SaturateInt(long long v)
{
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

inline int AddSaturated(int a, long long b)
{
    return SaturateInt((long long)a + b);
}
