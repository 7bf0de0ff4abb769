#pragma once
// The colours of temperatures: 1024 red, green, blue triples from violet-blue through cyan, green,
// yellow, orange and red to pink, for the heat colour mode and the air heat display.
#include <array>
#include <cmath>
#include <cstdint>

constexpr int HeatPaletteEntries = 1024;
extern const std::array<unsigned char, HeatPaletteEntries * 3> HeatPalette;

// The palette row of a temperature in kelvin: the logarithmic scale over 0..99999 K. A temperature that
// is no number (a script can write one) gives row 0 rather than a read outside the table.
inline int HeatIndex(float temperature)
{
    if (std::isnan(temperature))
        return 0;
    float t = temperature < 0.0f ? 0.0f : (temperature > 99999.0f ? 99999.0f : temperature);
    float scaled = float(std::log(double(t) * double(0.0009090909f) + 1.0) * 226.2878875732422);
    scaled = scaled < 0.0f ? 0.0f : (scaled > 1023.0f ? 1023.0f : scaled);
    return int(scaled);
}
