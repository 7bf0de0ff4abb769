/*
 * Turns a sign's stored text into the text shown on the field. DisplayText first matches three
 * readouts exactly and samples the cell or pixel under the sign. Other text in braces goes to
 * ParseLinkSyntax, which returns the index of the bar between link and label. A result of 0 means
 * no link, and the text is shown unchanged.
 */
#include "records/Sign.h"
#include "core/StringBuilder.h"
#include "sim/Simulation.h"

namespace
{
bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}
}

int Sign::ParseLinkSyntax(const String &s, char32_t *kind)
{
    const size_t n = s.size();
    // A position at or beyond the end holds no character.
    auto at = [&s, n](size_t i) -> char32_t { return i < n ? s[i] : char32_t(0); };
    if (at(0) != U'{')
        return 0;
    size_t bar;
    switch (at(1))
    {
    case U'b':
        bar = 2;
        break;
    case U'c':
    case U't':
        if (at(2) != U':' || !IsDigit(at(3)))
            return 0;
        bar = 4;
        while (IsDigit(at(bar)))
            bar++;
        break;
    case U's':
        if (at(2) != U':')
            return 0;
        if (n < 4 || at(3) == U'|')
            bar = 3;
        else
        {
            // Index 3 is known not to be a bar, so the search starts after it. With no bar found,
            // at(n) yields 0 and the check below rejects the text.
            bar = s.find(U'|', 4);
            if (bar == String::npos)
                bar = n;
        }
        break;
    default:
        return 0;
    }
    if (at(bar) != U'|' || s[n - 1] != U'}')
        return 0;
    if (kind)
        *kind = s[1];
    return int(bar);
}

String Sign::DisplayText(const Simulation &sim) const
{
    const String &s = text;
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
    int bar = ParseLinkSyntax(s);
    if (!bar)
        return s;
    // For "{c:12|Save}" bar is 5 and the size 11, so four characters from index 6 give "Save".
    return s.substr(size_t(bar) + 1, s.size() - size_t(bar) - 2);
}
