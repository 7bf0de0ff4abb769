#pragma once
// The toolkit's colour (red, green, blue, alpha) and the colours the dialogs and screens share.
#include <cstdint>

namespace ui
{
struct Colour
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;

    constexpr Colour() = default;
    constexpr Colour(int r, int g, int b, int a = 255)
        : red(uint8_t(r)), green(uint8_t(g)), blue(uint8_t(b)), alpha(uint8_t(a)) {}
    friend constexpr bool operator==(Colour a, Colour b) = default;
};

inline constexpr Colour InfoTitleColour(140, 140, 255, 255);
inline constexpr Colour WarnTitleColour(255, 216, 32, 255);
inline constexpr Colour ErrorTitleColour(255, 64, 32, 255);
inline constexpr Colour ConfirmTextColour(255, 255, 50, 255);
}
