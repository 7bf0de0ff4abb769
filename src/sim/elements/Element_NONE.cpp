/*
 * Configures the eraser entry of the menu and draws its icon. The constructor stores MakeIcon as a
 * pointer in an inherited field, so the drawing function survives the conversion to a plain
 * Element.
 */
#include "sim/elements/Element_NONE.h"
#include "core/ImageBuffer.h"

Element_NONE::Element_NONE()
{
    Identifier = "DEFAULT_PT_NONE";
    Name = "";
    Colour = 0x000000;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 1.0f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Erases particles.";

    Properties = 0;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    Element::Update = nullptr;
    IconMaker = &Element_NONE::MakeIcon;
}

Element MakeElement_NONE()
{
    return Element_NONE();
}

std::unique_ptr<ImageBuffer> Element_NONE::MakeIcon(int, int width, int height)
{
    auto icon = std::make_unique<ImageBuffer>(width, height);
    // Clips columns on both sides but rows only at the bottom, so callers must pass a row of 0 or
    // more; the loop below starts at 3.
    auto plot = [&icon](int column, int row) {
        if (column >= 0 && column < icon->width && row < icon->height)
            icon->pixels[row * icon->width + column] = 0xFE0000;
    };
    // Width sets how many rows are drawn: 26 gives a = 11, rows 3 to 10, while a width under 12
    // draws nothing.
    const int a = (width - 4) / 2;
    for (int r = 3; r < a; r++)
    {
        plot(r + 6, r);
        plot(r + 7, r);
        plot(19 - r, r);
        plot(20 - r, r);
    }
    return icon;
}
