#include "sim/elements/Element_LIGH.h"
#include <algorithm>
#include <cmath>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_LIGH::Element_LIGH()
{
    Identifier = "DEFAULT_PT_LIGH";
    Name = "LIGH";
    Colour = 0xFFFFC0;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;

    Description = "Lightning. Change the brush size to set the size of the lightning.";

    Properties = TYPE_SOLID;
    Create = &Element_LIGH::create;
}

void Element_LIGH::create(Simulation *sim, int i, int x, int y, int, int v)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = RandomSource();
    part.life = v >= 0 ? std::min(v, 55) : 30;
    part.temp = float(part.life * 150);
    float gx = 0.0f, gy = 0.0f;
    sim->GravityAt(x, y, 1.0f, 1.0f, gx, gy);
    float g2 = gx * gx + gy * gy;
    if (g2 < 0.0016f)
    {
        float b = float(rng.Between(0, 6283)) * 0.001f;
        float m = 0.04f - std::sqrt(g2);
        gx += m * std::cos(b);
        gy += m * std::sin(b);
    }
    double angle = std::atan2(-gy, gx) * 57.29577951308232;
    // The angle of a finite vector is within +-180 degrees; one that is no number counts as 0.
    int degrees = std::isfinite(angle) ? int(angle) : 0;
    part.tmp = (degrees + rng.Between(340, 380)) % 360;
    part.tmp2 = 4;
}
