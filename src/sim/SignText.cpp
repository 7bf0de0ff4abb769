/*
 * Works out a sign's shown text from outside the Sign record, borrowing its text, position and
 * link parser and reading the field afresh on every call.
 */
#include "sim/SignText.h"

#include "core/StringBuilder.h"
#include "records/Sign.h"
#include "sim/Simulation.h"

String DisplayText(const Sign &sign, const Simulation &sim)
{
    const String &s = sign.text;
    const int x = sign.x, y = sign.y;
    if (s.empty() || s[0] != U'{')
        return s;
    const bool inField = Simulation::InField(x, y);
    const int cx = x / CELL, cy = y / CELL;
    if (s == "{p}")
    {
        float value = inField && sim.pressure ? sim.pressure[cy][cx] : 0.0f;
        return String::FromParts("Pressure: ", DecimalPlaces(value, 2));
    }
    if (s == "{aheat}")
    {
        double celsius = double(inField && sim.ambientHeat ? sim.ambientHeat[cy][cx] : 0.0f) - 273.15;
        return String::FromParts(DecimalPlaces(celsius, 2));
    }
    if (s == "{t}")
    {
        int e = inField ? sim.pmap[y][x] : 0;
        if (e)
            return String::FromParts("Temp: ", DecimalPlaces(double(sim.parts[ID(e)].temp) - 273.15, 2));
        return String::FromParts("Temp: ", 0);
    }
    int bar = Sign::ParseLinkSyntax(s);
    if (!bar)
        return s;
    // A parsed link has both a bar and a closing brace, so this length cannot drop below zero:
    // "{b|Go}" gives 6 - 2 - 2 = 2 characters.
    return s.substr(size_t(bar) + 1, s.size() - size_t(bar) - 2);
}
