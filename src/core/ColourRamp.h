#pragma once
// Colour tables of 200 RGB entries (600 bytes) built at compile time from the colours of a few entries:
// a monotone cubic through the given entries (no channel overshoots its neighbours), kept within `bound`
// of the straight line between them so that the table stays close to its listed colours.
#include <array>
#include <cstddef>

namespace colour_ramp
{
template <size_t N>
constexpr std::array<unsigned char, 600> Build(const int (&entries)[N], const unsigned (&colours)[N], double bound,
                                               bool flatStart)
{
    std::array<unsigned char, 600> table{};
    for (int channel = 0; channel < 3; channel++)
    {
        const int shift = 16 - 8 * channel;
        double v[N]{}, slope[N]{}, secant[N]{};
        for (size_t k = 0; k < N; k++)
            v[k] = double((colours[k] >> shift) & 0xFF);
        for (size_t k = 0; k + 1 < N; k++)
            secant[k] = (v[k + 1] - v[k]) / double(entries[k + 1] - entries[k]);
        // Harmonic-mean slopes keep each run monotone; a turning point gets a flat slope.
        for (size_t k = 1; k + 1 < N; k++)
        {
            const double a = secant[k - 1], b = secant[k];
            slope[k] = a * b <= 0.0 ? 0.0 : 2.0 * a * b / (a + b);
        }
        slope[0] = flatStart ? 0.0 : secant[0];
        slope[N - 1] = secant[N - 2];
        for (size_t k = 0; k + 1 < N; k++)
        {
            const double h = double(entries[k + 1] - entries[k]);
            for (int e = entries[k]; e <= entries[k + 1]; e++)
            {
                const double t = double(e - entries[k]) / h;
                const double t2 = t * t, t3 = t2 * t;
                double p = (2.0 * t3 - 3.0 * t2 + 1.0) * v[k] + (t3 - 2.0 * t2 + t) * h * slope[k] +
                           (3.0 * t2 - 2.0 * t3) * v[k + 1] + (t3 - t2) * h * slope[k + 1];
                const double line = v[k] + (v[k + 1] - v[k]) * t;
                p = p > line + bound ? line + bound : p < line - bound ? line - bound : p;
                p = p < 0.0 ? 0.0 : p > 255.0 ? 255.0 : p;
                table[size_t(e) * 3 + size_t(channel)] = (unsigned char)(int(p + 0.5));
            }
        }
    }
    return table;
}
}
