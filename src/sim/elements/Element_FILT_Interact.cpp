#include <bit>
#include <cmath>
#include <cstdint>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_FILT.h"

namespace
{
constexpr int BandMask = 0x3FFFFFFF;
constexpr int OutOfRange = int(0x80000000u);

// (temp - 273) x 0.025 in single precision, truncated toward zero; a temperature that gives no int
// (NaN, or far out of range after a script wrote it) counts as 0.
int TemperatureStep(float temp)
{
    float e = (temp - 273.0f) * 0.025f;
    if (!(e > -2147483648.0f && e < 2147483648.0f))
        return 0;
    return int(e);
}

// A double result as an int, truncated toward zero; what does not fit (or is no number) is 0x80000000.
int TruncateOrFlag(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return OutOfRange;
    return int(v);
}

int FloatBits(float f)
{
    return std::bit_cast<int>(f);
}

int Wrap(uint32_t v)
{
    return int(v);
}
}

int Element_FILT::Wavelengths(const Particle &filt)
{
    if (filt.ctype & BandMask)
        return filt.ctype;
    int s = TemperatureStep(filt.temp);
    s = s < 0 ? 0 : (s > 25 ? 25 : s);
    return 0x1F << s;
}

void Element_FILT::WavelengthColour(int wavelengths, int &r, int &g, int &b)
{
    const uint32_t w = uint32_t(wavelengths);
    r = std::popcount((w >> 18) & 0xFFFu);
    g = std::popcount((w >> 9) & 0xFFFu);
    b = std::popcount(w & 0xFFFu);
    const int k = 624 / (r + g + b + 1);
    r *= k;
    g *= k;
    b *= k;
}

int Element_FILT::InteractWavelengths(Simulation *sim, const Particle &filt, int incoming)
{
    const int w = Wavelengths(filt);
    const uint32_t uin = uint32_t(incoming);
    const uint32_t uw = uint32_t(w);
    switch (filt.tmp)
    {
    case 1:
        return incoming & w;
    case 2:
        return incoming | w;
    case 3:
        return incoming & ~w;
    case 4:
    case 5:
    {
        int e = TemperatureStep(filt.temp);
        int n = (e >= 1 ? e : 1) & 31;
        if (filt.tmp == 4)
            return Wrap(uin << n) & BandMask;
        return (incoming >> n) & BandMask;
    }
    case 6:
        return incoming;
    case 7:
        return incoming ^ w;
    case 8:
        return ~incoming & BandMask;
    case 9:
    {
        RandomGenerator &rng = sim->rng;
        int d0 = rng.Between(-2, 2);
        int d1 = rng.Between(-2, 2);
        int d2 = rng.Between(-2, 2);
        // A sum outside its byte spills into the bits above on purpose (a negative one sets them all).
        uint32_t b0 = uint32_t((incoming & 0xFF) + d0);
        uint32_t b1 = uint32_t(((incoming >> 8) & 0xFF) + d1);
        uint32_t b2 = uint32_t(((incoming >> 16) & 0xFF) + d2);
        return Wrap((uin & 0xFF000000u) | b0 | (b1 << 8) | (b2 << 16));
    }
    case 10:
    {
        uint32_t lowest = uw & (0u - uw);
        return Wrap(uin * lowest) & BandMask;
    }
    case 11:
    {
        // The lowest band bit of the set: a power of two up to 2^29, so the division cannot overflow.
        int lowest = int(uw & (0u - uw));
        return (incoming / lowest) & BandMask;
    }
    case 12:
        return Wrap(uin + uw);
    case 13:
        return Wrap(uin - uw);
    case 14:
        return Wrap(uin * uw);
    case 15:
        // The one quotient that does not fit wraps, as two's complement arithmetic would.
        if (incoming == INT32_MIN && w == -1)
            return INT32_MIN;
        return incoming / w;
    case 16:
        return TruncateOrFlag(std::pow(double(w), double(incoming)));
    case 17:
        return TruncateOrFlag(std::log(double(incoming)) / std::log(double(w)));
    case 18:
        return FloatBits(float(incoming) + float(w));
    case 19:
        return FloatBits(float(incoming) - float(w));
    case 20:
        return FloatBits(float(incoming) * float(w));
    case 21:
        return FloatBits(float(incoming) / float(w));
    case 22:
        return FloatBits(std::exp(float(incoming)));
    case 23:
        return FloatBits(float(std::log(double(float(incoming))) / std::log(double(float(w)))));
    case 24:
        return FloatBits(float(std::pow(double(float(w)), double(float(incoming)))));
    case 25:
        return FloatBits(std::cos(float(incoming)));
    case 26:
        return FloatBits(std::sin(float(incoming)));
    case 27:
        return TruncateOrFlag(std::sqrt(double(incoming)));
    case 28:
        return FloatBits(std::sqrt(float(incoming)));
    default:
        return w;
    }
}
