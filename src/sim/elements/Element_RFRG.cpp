#include "sim/elements/Element_RFRG.h"
#include <cmath>
#include <cstring>
#include "core/Numeric.h"
#include "sim/Simulation.h"

Element_RFRG::Element_RFRG()
{
    Identifier = "DEFAULT_PT_RFRG";
    Name = "RFRG";
    Colour = 0x72D2D4;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 1.2f;
    AirDrag = 0.0f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Gravity = 0.0f;
    Diffusion = 1.3f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 1;
    Temperature = 295.15f;
    HeatConduct = 3;
    Description = "Refrigerant. Heats up and liquefies under pressure.";

    Properties = TYPE_GAS | PROP_NEUTPASS | PROP_DEADLY;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 2.0f;
    HighPressureTransition = PT_RFGL;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 20.0f;
    Element::Update = &Element_RFRG::Update;
}

Element MakeElement_RFRG()
{
    return Element_RFRG();
}

int Element_RFRG::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &self = parts[i];
    const float pressure = sim->pressure[y / CELL][x / CELL];
    float previous;
    std::memcpy(&previous, &self.tmp, sizeof previous);
    // The temperature follows the ratio of the absolute pressures now and at the last update. A stored
    // pressure that is no number, or at or below -257 (a save's or a script's), gives no ratio: skip.
    const float divisor = 257.0f + previous;
    if (std::isfinite(divisor) && divisor > 0.0f)
        self.temp = ClampFloat(((pressure + 257.0f) / divisor) * self.temp, 0.0f, 99999.0f);
    std::memcpy(&self.tmp, &pressure, sizeof pressure);
    return 0;
}
