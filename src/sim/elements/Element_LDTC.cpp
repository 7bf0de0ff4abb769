#include "sim/elements/Element_LDTC.h"
#include <algorithm>
#include "sim/Simulation.h"
#include "sim/elements/Element_FILT.h"
#include "sim/elements/NeighbourScan.h"

Element_LDTC::Element_LDTC()
{
    Identifier = "DEFAULT_PT_LDTC";
    Name = "LDTC";
    Colour = 0x66FF66;
    MenuVisible = 1;
    MenuSection = SC_SENSOR;
    Enabled = 1;

    AirLoss = 0.96f;
    Loss = 0.0f;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Linear detector. Scans in 8 directions for particles with its ctype and creates a spark on the opposite side.";
    HudShowsTmp2 = true;

    Properties = TYPE_SOLID | PROP_DRAWONCTYPE | PROP_NOCTYPEDRAW;

    Element::Update = &Element_LDTC::Update;
}

Element MakeElement_LDTC()
{
    return Element_LDTC();
}

bool Element_LDTC::IsSparkable(const Simulation *sim, int entry)
{
    const int t = TYP(entry);
    if (!entry || !(sim->elements[t].Properties & PROP_CONDUCTS))
        return false;
    if (t == PT_WATR || t == PT_SLTW || t == PT_NTCT || t == PT_PTCT || t == PT_INWR)
        return false;
    return sim->parts[ID(entry)].life == 0;
}

bool Element_LDTC::IsPhotonType(int type)
{
    return type == PT_PHOT || type == PT_FILT || type == PT_BRAY;
}

namespace
{
// The most steps d from (x, y) along (-dx, -dy) that stay inside the field.
int StepsToEdge(int x, int y, int dx, int dy)
{
    int steps = XRES + YRES;
    if (dx > 0)
        steps = std::min(steps, x);
    else if (dx < 0)
        steps = std::min(steps, XRES - 1 - x);
    if (dy > 0)
        steps = std::min(steps, y);
    else if (dy < 0)
        steps = std::min(steps, YRES - 1 - y);
    return steps;
}

struct Detector
{
    Simulation *sim;
    int x, y;
    int ctype, options;
    int first, last; // the steps looked at, both included

    bool Matches(const Particle &p) const
    {
        const int wanted = ctype & PMAPMASK;
        if (!wanted)
            return true;
        const bool same = p.type == wanted && (wanted != PT_LIFE || p.ctype == (ctype >> PMAPBITS));
        return same != bool(options & Element_LDTC::InvertMatch);
    }

    // The first particle on the line away from the neighbour at (x + dx, y + dy) that ends the scan: one
    // that matches and, for a filter, carries wavelengths (`filter`), or one that does not match when
    // non-matching particles end it. Its index, or -1 when the line ends without one.
    int Scan(int dx, int dy, bool filter) const
    {
        const int end = std::min(last, StepsToEdge(x, y, dx, dy));
        for (int d = first; d <= end; d++)
        {
            const int nx = x - dx * d, ny = y - dy * d;
            int e = sim->pmap[ny][nx];
            if (!e && !(options & Element_LDTC::PositionMapOnly))
                e = sim->photons[ny][nx];
            if (!e)
                continue;
            const Particle &p = sim->parts[ID(e)];
            if (!Matches(p))
            {
                if (options & Element_LDTC::PassNonMatching)
                    continue;
                return -1;
            }
            if (!filter || Element_LDTC::IsPhotonType(p.type))
                return ID(e);
        }
        return -1;
    }

    void Spark(int n, int nx, int ny) const
    {
        Particle &p = sim->parts[n];
        p.life = 4;
        p.ctype = p.type;
        sim->ChangePartType(n, nx, ny, PT_SPRK);
    }

    // The neighbour filter at (x + dx, y + dy) and the run of filters behind it take the wavelengths.
    void Colour(int dx, int dy, int wavelengths) const
    {
        for (int nx = x + dx, ny = y + dy; Simulation::InField(nx, ny); nx += dx, ny += dy)
        {
            const int e = sim->pmap[ny][nx];
            if (TYP(e) != PT_FILT)
                return;
            sim->parts[ID(e)].ctype = wavelengths;
        }
    }
};
}

int Element_LDTC::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    const int options = self.tmp2;
    if (self.tmp2 < 0)
        self.tmp2 = 0;
    if (self.tmp < 0)
        self.tmp = 0;
    // A negative skip counts as none; skip and length are held to the field's size so that no sum
    // overflows (a longer line ends at the edge anyway).
    const int skip = std::clamp(self.life, 0, XRES + YRES);
    const int length = self.tmp ? std::min(self.tmp, XRES + YRES) : XRES + YRES;
    const Detector detector{sim, x, y, self.ctype, options, skip + 1, skip + length};
    ScanNeighbours(pmap, x, y, 1, [&](int r, int dx, int dy) {
        if (IsSparkable(sim, r))
        {
            if (detector.Scan(dx, dy, false) >= 0)
                detector.Spark(ID(r), x + dx, y + dy);
        }
        else if (TYP(r) == PT_FILT && !(options & NoFilters))
        {
            const int found = detector.Scan(dx, dy, true);
            if (found >= 0)
            {
                const Particle &p = parts[found];
                detector.Colour(dx, dy, p.type == PT_FILT ? Element_FILT::Wavelengths(p) : p.ctype);
            }
        }
        return false;
    });
    return 0;
}
