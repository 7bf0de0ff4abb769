#pragma once
// Small number helpers shared by the simulation and the renderer; all pure and safe on any thread.
#include <cstddef>
#include <cstdint>

// -1 below zero, 1 above, else 0 (so -0.0 and NaN give 0).
inline int FloatSign(float value)
{
    if (value < 0.0f)
        return -1;
    if (value > 0.0f)
        return 1;
    return 0;
}

// low when value < low, else the smaller of value and high; a NaN value gives high.
inline float ClampFloat(float value, float low, float high)
{
    if (value < low)
        return low;
    return value < high ? value : high;
}

// value truncated toward zero, saturating at the ends of the int range (a NaN gives 0): a float to int
// conversion out of range is undefined, and a script or a save can make the value arbitrarily large.
inline int TruncateToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483648.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return int(value);
}

// value scaled from low..high to 0..255, truncated toward zero. A NaN value, or low == high, gives 0.
inline int ScaleToByte(float value, float low, float high)
{
    if (value < low)
        return 0;
    if (value > high)
        return 255;
    float scaled = (value - low) * 255.0f / (high - low);
    // Kept inside 0..255 so that the conversion to int is always defined.
    if (!(scaled >= 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return int(scaled);
}

// buffer[i] &= mask[i mod maskLength] for every i below length; nothing when either length is 0.
void ApplyRepeatingMask(uint8_t *buffer, const uint8_t *mask, unsigned length, unsigned maskLength);
