#include "sim/elements/Element_HEAC.h"
#include <cmath>
#include <utility>
#include "sim/Simulation.h"

Element_HEAC::Element_HEAC()
{
    Identifier = "DEFAULT_PT_HEAC";
    Name = "HEAC";
    Colour = 0xcb6351;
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
    Flammable = 0;
    Explosive = 0;
    Meltable = 1;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Rapid heat conductor.";

    Properties = TYPE_SOLID | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 1887.15f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 50.0f;

    Element::Update = &Element_HEAC::Update;
}

Element MakeElement_HEAC()
{
    return Element_HEAC();
}

namespace
{
// The two tests on a map entry that holds a particle: whether it takes part in the averaging, and whether
// it stops a line. They are each other's opposite.
bool Conducts(const Simulation *sim, int r)
{
    const int t = TYP(r);
    if (!sim->elements[t].HeatConduct)
        return false;
    return t != PT_HSWC || sim->parts[ID(r)].life == 10;
}

bool Insulates(const Simulation *sim, int r)
{
    return r && !Conducts(sim, r);
}

// Calls visit(x, y) for each pixel of the rasterised line from (x1, y1) to (x2, y2), both ends included:
// walked along the longer axis (x on a tie) from the end with the lower coordinate on it, stepping sideways
// when the error reaches one half, the pixel after a sideways step visited too. Returns true as soon as
// visit does. Depends only on the difference of the ends, so one walk serves every translation of it.
template <typename Visit> constexpr bool WalkLine(int x1, int y1, int x2, int y2, Visit visit)
{
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const int dy = y2 > y1 ? y2 - y1 : y1 - y2;
    // Points as (major, minor).
    const bool yMajor = dy > dx;
    if (yMajor)
    {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x2 < x1)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    auto at = [&visit, yMajor](int a, int m) { return yMajor ? visit(m, a) : visit(a, m); };
    const float slope = x2 == x1 ? 0.0f : float(y2 > y1 ? y2 - y1 : y1 - y2) / float(x2 - x1);
    const int step = y1 < y2 ? 1 : -1;
    int m = y1;
    float e = 0.0f;
    for (int a = x1; a <= x2; a++)
    {
        if (at(a, m))
            return true;
        e += slope;
        if (e >= 0.5f)
        {
            m += step;
            if ((step == 1 ? m <= y2 : m >= y2) && at(a, m))
                return true;
            e -= 1.0f;
        }
    }
    return false;
}

// The nine points: x - 4, x, x + 4 outer, the same offsets in y inner; the particle's own is the fifth.
constexpr int PointOffsets[3] = {-4, 0, 4};

// The pixels of the line to each point after its first (the particle's own), relative to the particle's
// entry in a map row-major of XRES columns; walked once at compile time.
struct PointLine
{
    int ox, oy;
    int count;
    int offsets[16];
};
struct PointLineTable
{
    PointLine lines[9] = {};
    constexpr PointLineTable()
    {
        int k = 0;
        for (int ox : PointOffsets)
            for (int oy : PointOffsets)
            {
                PointLine &l = lines[k++];
                l.ox = ox;
                l.oy = oy;
                WalkLine(0, 0, ox, oy, [&l](int x, int y) {
                    if (x || y)
                        l.offsets[l.count++] = y * XRES + x;
                    return false;
                });
            }
    }
};
constexpr PointLineTable PointLines;
}

bool Element_HEAC::HeatBlocked(const Simulation *sim, int x1, int y1, int x2, int y2)
{
    return WalkLine(x1, y1, x2, y2, [sim](int x, int y) { return Insulates(sim, sim->pmap[y][x]); });
}

int Element_HEAC::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    // The averaging changes only temperatures, which neither the line test nor the conduction test reads:
    // the particles found by the first walk are the ones the second would find, so they are kept.
    int found[18];
    int count = 0;
    float sum = 0.0f;
    int n = 0;
    // Most of what a HEAC particle meets is HEAC: its answer is looked up once.
    const bool heacConducts = sim->elements[PT_HEAC].HeatConduct != 0;
    auto conducts = [sim, heacConducts](int r) { return TYP(r) == PT_HEAC ? heacConducts : Conducts(sim, r); };
    // Every line starts at the particle's own pixel: when what the map holds there insulates, every point
    // is shut out.
    const int *centre = &pmap[y][x];
    if (*centre && !conducts(*centre))
        return 0;
    for (const PointLine &line : PointLines.lines)
    {
        const int px = x + line.ox, py = y + line.oy;
        if (!Simulation::InField(px, py))
            continue;
        // HeatBlocked(x, y, px, py), along the pixels walked in advance.
        bool blocked = false;
        for (int k = 0; k < line.count && !blocked; k++)
        {
            const int r = centre[line.offsets[k]];
            blocked = r && !conducts(r);
        }
        if (blocked)
            continue;
        for (int r : {pmap[py][px], sim->photons[py][px]})
        {
            if (!r || !conducts(r))
                continue;
            found[count++] = ID(r);
            // A temperature that is no finite number (a script can write one) would spread to every
            // point; it is left out of the sum and replaced by the average.
            const float t = parts[ID(r)].temp;
            if (std::isfinite(t))
            {
                sum += t;
                n++;
            }
        }
    }
    if (!n)
        return 0;
    const float average = sum / float(n);
    parts[i].temp = average;
    for (int k = 0; k < count; k++)
        parts[found[k]].temp = average;
    return 0;
}
