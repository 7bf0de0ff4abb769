/*
 * Converts between HSV and RGB by splitting the colour circle into six sectors of 60 degrees. Both
 * directions scale components to 0..1 and truncate when going back to whole numbers, so a round
 * trip may lose a step.
 */
#include "core/Colour.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float byteScale = 0.003921569f;  // nearest float to 1/255
constexpr float sixtieth = 0.016666668f;   // nearest float to 1/60
}

void HSVToRGB(int hue, int saturation, int value, int *red, int *green, int *blue)
{
    float vf = value * byteScale;
    float chroma = (saturation * vf) * byteScale;
    float hh = hue * sixtieth;
    float x = float((1.0 - std::fabs(std::fmod(double(hh), 2.0) - 1.0)) * double(chroma));
    int c = int(double(chroma) * 255.0);
    int xi = int(double(x) * 255.0);
    // The sector decides which channel gets the full chroma and which the partial one. Hue 30 at
    // full saturation and value gives hh 0.5, so c is 255, xi is 127 and the result is 255, 127,
    // 0.
    if (hh < 1)
        *red = c, *green = xi, *blue = 0;
    else if (hh < 2)
        *red = xi, *green = c, *blue = 0;
    else if (hh < 3)
        *red = 0, *green = c, *blue = xi;
    else if (hh < 4)
        *red = 0, *green = xi, *blue = c;
    else if (hh < 5)
        *red = xi, *green = 0, *blue = c;
    else if (hh < 6)
        *red = c, *green = 0, *blue = xi;
    int m = int(double(vf - chroma) * 255.0);
    *red += m;
    *green += m;
    *blue += m;
}

void RGBToHSV(int red, int green, int blue, int *hue, int *saturation, int *value)
{
    float r = red * byteScale, g = green * byteScale, b = blue * byteScale;
    float max = std::max({ r, g, b });
    float min = std::min({ r, g, b });
    *value = int(double(max) * 255.0);
    // Greys have no hue, and both divisions below would be by zero for black.
    if (max == min)
    {
        *hue = 0;
        *saturation = 0;
        return;
    }
    float d;
    int base;
    // The smallest channel picks the base, the middle of the two sectors opposite it, in units of
    // 60 degrees. The divisor is negative: pure green has d = 1 and base 3, so 1 / -1 + 3 = 2, or
    // 120 degrees.
    if (r == min)
        d = g - b, base = 3;
    else if (b != min)
        d = b - r, base = 5;
    else
        d = r - g, base = 1;
    *hue = int(double(d / (min - max) + float(base)) * 60.0);
    *saturation = int(double((max - min) / max) * 255.0);
}
