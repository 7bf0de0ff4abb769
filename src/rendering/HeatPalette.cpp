#include "rendering/HeatPalette.h"

#include <array>

namespace
{
struct Stop
{
    int index;
    uint32_t colour;
};

// The rows the palette is drawn through; the rows between are linear blends of their neighbours.
constexpr Stop stops[] = {
    { 0, 0x2B00FF }, { 50, 0x00BDFD }, { 100, 0x00FFCC }, { 200, 0x03FF12 }, { 300, 0x77FF00 },
    { 400, 0xD8F700 }, { 500, 0xFFC000 }, { 600, 0xFF6500 }, { 700, 0xFF0E00 }, { 800, 0xFF0030 },
    { 900, 0xFF0081 }, { 1023, 0xFF00D4 },
};

constexpr std::array<unsigned char, HeatPaletteEntries * 3> Build()
{
    std::array<unsigned char, HeatPaletteEntries * 3> table {};
    for (size_t s = 0; s + 1 < sizeof stops / sizeof stops[0]; ++s)
    {
        const Stop a = stops[s], b = stops[s + 1];
        int span = b.index - a.index;
        for (int i = a.index; i <= b.index; ++i)
            for (int c = 0; c < 3; ++c)
            {
                int shift = 16 - 8 * c;
                int from = int((a.colour >> shift) & 0xFF), to = int((b.colour >> shift) & 0xFF);
                // Rounded to the nearest step, so both ends are met exactly.
                int num = from * (b.index - i) + to * (i - a.index);
                table[size_t(i) * 3 + size_t(c)] = (unsigned char)((num + span / 2) / span);
            }
    }
    return table;
}

}

// Constant-initialised: thumbnails render on a worker thread while the game renders on the UI thread.
constinit const std::array<unsigned char, HeatPaletteEntries * 3> HeatPalette = Build();
