/*
 * Makes wood remember its greatest heat and show it. Update raises tmp to the highest temperature
 * seen above the charring point, and Graphics darkens the colour from that record or the current
 * temperature, whichever is greater. Cooling therefore does not undo charring, while cold wood
 * that never charred gets a bluish tint.
 */
#include "sim/elements/Element_WOOD.h"
#include <algorithm>
#include "core/Numeric.h"

Element_WOOD::Element_WOOD()
{
    Identifier = "DEFAULT_PT_WOOD";
    Name = "WOOD";
    Colour = 0xc0a040;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.9f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 20;
    Explosive = 0;
    Meltable = 0;
    Hardness = 15;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 164;
    Description = "Wood, flammable.";

    Properties = TYPE_SOLID | PROP_NEUTPENETRATE | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 873.0f;
    HighTemperatureTransition = PT_FIRE;

    GammaAbsorption = 20.0f;

    Element::Update = &Element_WOOD::Update;
    Element::Graphics = &Element_WOOD::Graphics;
}

Element MakeElement_WOOD()
{
    return Element_WOOD();
}

namespace
{
constexpr float CharringPoint = 450.0f;
}

int Element_WOOD::Update(Simulation *, int i, int, int, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &self = parts[i];
    // At 500.7 with tmp 0 this stores 500. A NaN temperature fails both comparisons and leaves tmp
    // alone.
    if (self.temp > CharringPoint && self.temp > float(self.tmp))
    {
        // The core keeps temperatures within 0..99999; a script's larger value saturates.
        self.tmp = self.temp < 2147483520.0f ? int(self.temp) : 2147483647;
    }
    return 0;
}

int Element_WOOD::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *colB, int *, int *, int *, int *)
{
    // The hottest it has been, or is; a temperature that is no number leaves the remembered one.
    const float h = std::max(float(cpart->tmp), cpart->temp);
    // At h = 700 red loses 100, green 75 and blue 15. The caps take the base colour (192, 160, 64)
    // down to 20 in each channel, so fully charred wood is an even dark grey.
    if (h > 400.0f)
    {
        *colR -= int(ClampFloat((h - 400.0f) * 0.33333334f, 0.0f, 172.0f));
        *colG -= int(ClampFloat((h - 400.0f) * 0.25f, 0.0f, 140.0f));
        *colB -= int(ClampFloat((h - 400.0f) * 0.05f, 0.0f, 44.0f));
    }
    // At h = 173 red loses 20, green gains 25 and blue 66. A charring record in tmp is at least
    // 450, so wood holding one does not get this tint.
    if (h < 273.0f)
    {
        *colR -= int(ClampFloat((273.0f - h) * 0.2f, 0.0f, 40.0f));
        *colG += int(ClampFloat((273.0f - h) * 0.25f, 0.0f, 40.0f));
        *colB += int(ClampFloat((273.0f - h) * 0.6666667f, 0.0f, 150.0f));
    }
    return 0;
}
