/*
 * Sets up a temperature sensor whose mode is held in tmp. Update gives AreaSensor::Scan a test to
 * apply to the particles it offers: modes 0 and 2 answer whether a particle is hotter or colder
 * than the sensor, while mode 1 matches nothing and only notes a reading. That reading goes to the
 * adjacent filters once the scan is over.
 */
#include "sim/elements/Element_TSNS.h"
#include "sim/elements/Element_DTEC.h"
#include "core/Numeric.h"
#include "sim/elements/AreaSensor.h"

Element_TSNS::Element_TSNS()
{
    Identifier = "DEFAULT_PT_TSNS";
    Name = "TSNS";
    Colour = 0xFD00D5;
    MenuVisible = 1;
    MenuSection = SC_SENSOR;
    Enabled = 1;

    AirLoss = 0.96f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Temperature sensor, creates a spark when there's a nearby particle with a greater temperature.";
    HudShowsTmp2 = true;
    Element::Create = &Element_DTEC::Create;
    Element::Update = &Element_TSNS::Update;
}

Element MakeElement_TSNS()
{
    return Element_TSNS();
}

int Element_TSNS::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    const Particle &self = parts[i];
    bool seen = false;
    int measured = 0;
    AreaSensor::Scan(sim, i, x, y, [&](int type, const Particle &other) {
        switch (self.tmp)
        {
        case 0:
            return type != PT_TSNS && type != PT_METL && other.temp > self.temp;
        case 2:
            return type != PT_TSNS && type != PT_METL && other.temp < self.temp;
        case 1:
            // A particle without a temperature (NaN) has none to report.
            if (type != PT_TSNS && type != PT_FILT && other.temp == other.temp)
            {
                seen = true;
                // A later particle overwrites an earlier one, so the last reading is the one sent.
                // A temperature of 295.15 is cut to 295 and written as 0x10000127.
                measured = TruncateToInt(other.temp);
            }
            return false;
        default:
            return false;
        }
    });
    if (seen)
        // Wraps like the filter number it is rather than overflowing for a wild temperature.
        AreaSensor::WriteToAdjacentFilters(sim, x, y, int(unsigned(measured) + 0x10000000u));
    return 0;
}
