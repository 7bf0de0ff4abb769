/*
 * Detects particles of the type in its ctype and passes the colour of nearby light to filters.
 * Update gives AreaSensor::Scan a test to run on the particles it visits; the same test notes any
 * light on the way, which is written out after the scan.
 */
#include "sim/elements/Element_DTEC.h"
#include "sim/elements/AreaSensor.h"

Element_DTEC::Element_DTEC()
{
    Identifier = "DEFAULT_PT_DTEC";
    Name = "DTEC";
    Colour = 0xFD9D18;
    MenuVisible = 1;
    MenuSection = SC_SENSOR;
    Enabled = 1;

    AirLoss = 0.96f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Detector, creates a spark when something with its ctype is nearby.";
    HudShowsTmp2 = true;
    // The Element:: prefix is needed because this class's own Create and Update hide the base
    // members of the same names.
    Element::Create = &Element_DTEC::Create;
    Element::Update = &Element_DTEC::Update;
}

Element MakeElement_DTEC()
{
    return Element_DTEC();
}

void Element_DTEC::Create(Simulation *sim, int i, int, int, int, int)
{
    sim->parts[i].tmp2 = 2;
}

int Element_DTEC::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    const Particle &self = parts[i];
    // A separate flag, since a wavelength value of 0 could not be told from no light at all.
    bool seenWavelengths = false;
    int wavelengths = 0;
    AreaSensor::Scan(sim, i, x, y, [&](int type, const Particle &other) {
        bool detected = false;
        if (type == self.ctype)
            // Watching LIFE with a rule number: only cells of that rule count.
            detected = !(type == PT_LIFE && self.tmp != 0 && self.tmp != other.ctype);
        // Light that passes by is reported to the filters; an erasing ray carries none.
        if (type == PT_PHOT || (type == PT_BRAY && other.tmp != 2))
        {
            seenWavelengths = true;
            // Later light overwrites earlier, so the filters get the last one visited.
            wavelengths = other.ctype;
        }
        return detected;
    });
    if (seenWavelengths)
        AreaSensor::WriteToAdjacentFilters(sim, x, y, wavelengths);
    return 0;
}
