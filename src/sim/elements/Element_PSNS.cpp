/*
 * Compares the air pressure of the sensor's cell with its temperature, or passes the pressure on
 * to filters. The mode is held in tmp: 0 sparks above the threshold, 2 below it, 1 writes the
 * value out, and other values do nothing.
 */
#include "sim/elements/Element_PSNS.h"
#include <cmath>
#include "core/Numeric.h"
#include "sim/elements/AreaSensor.h"

Element_PSNS::Element_PSNS()
{
    Identifier = "DEFAULT_PT_PSNS";
    Name = "PSNS";
    Colour = 0xDB2020;
    MenuVisible = 1;
    MenuSection = SC_SENSOR;
    Enabled = 1;

    AirLoss = 0.96f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 277.15f;
    HeatConduct = 0;
    Description = "Pressure sensor, creates a spark when the pressure is greater than its temperature.";
    Element::Update = &Element_PSNS::Update;
}

Element MakeElement_PSNS()
{
    return Element_PSNS();
}

int Element_PSNS::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &self = parts[i];
    const float p = sim->pressure[y / CELL][x / CELL];
    // A cell without a pressure (NaN) neither triggers nor reports.
    if (!(p == p))
        return 0;
    // The temperature in Celsius is the threshold, so the default 277.15 means a pressure of 4. At
    // exact equality neither comparison fires.
    const float threshold = self.temp - 273.15f;
    switch (self.tmp)
    {
    case 0:
    case 2:
        if (self.tmp == 0 ? p > threshold : threshold > p)
        {
            self.life = 0;
            AreaSensor::SparkNearbyConductors(sim, i, x, y);
        }
        break;
    case 1:
        // A pressure of 2.5 rounds to 3 and is written as 0x10000103; -2.5 becomes -3 and is
        // written as 0x100000FD.
        self.life = 0;
        // Halves round away from zero; the number wraps rather than overflowing for a wild pressure.
        AreaSensor::WriteToAdjacentFilters(sim, x, y, int(unsigned(TruncateToInt(std::round(p))) + 0x10000100u));
        break;
    default:
        break;
    }
    return 0;
}
