/*
 * Senses particles by their life value, with the sensor's own temperature in degrees Celsius as
 * the threshold. Update supplies just the test; AreaSensor::Scan applies it around the sensor.
 */
#include "sim/elements/Element_LSNS.h"
#include "sim/elements/Element_DTEC.h"
#include "sim/elements/AreaSensor.h"

Element_LSNS::Element_LSNS()
{
    Identifier = "DEFAULT_PT_LSNS";
    Name = "LSNS";
    Colour = 0x336699;
    MenuVisible = 1;
    MenuSection = SC_SENSOR;
    Enabled = 1;

    AirLoss = 0.96f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 277.15f;
    // No heat conduction, as the temperature is the setting and must not drift towards that of the
    // neighbours.
    HeatConduct = 0;
    Description = "Life sensor, creates a spark when there's a nearby particle with a life higher than its temperature.";
    HudShowsTmp2 = true;
    Element::Create = &Element_DTEC::Create;
    Element::Update = &Element_LSNS::Update;
}

Element MakeElement_LSNS()
{
    return Element_LSNS();
}

int Element_LSNS::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    const double threshold = double(parts[i].temp) - 273.15;
    // The compare is strict. The default 277.15 is stored as a float slightly below that, giving a
    // threshold just under 4, so a life of 4 passes and 3 does not.
    AreaSensor::Scan(sim, i, x, y, [threshold](int, const Particle &other) { return double(other.life) > threshold; });
    return 0;
}
