#include "sim/elements/Element_DRAY.h"
#include <algorithm>
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_DRAY::Element_DRAY()
{
    Identifier = "DEFAULT_PT_DRAY";
    Name = "DRAY";
    Colour = 0xFFAA22;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Duplicator ray. Replicates a line of particles in front of it.";
    HudShowsTmp2 = true;

    Properties = TYPE_SOLID | PROP_LIFE_DEC;

    // No graphics function: the renderer draws it with its plain defaults.
    Element::Graphics = nullptr;
    Element::Update = &Element_DRAY::Update;
}

Element MakeElement_DRAY()
{
    return Element_DRAY();
}

int Element_DRAY::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &self = parts[i];
    if (self.tmp2 < 0)
        self.tmp2 = 0;
    if (self.tmp < 0)
        self.tmp = 0;
    if (self.life != 0)
        return 0;
    ForEachActingSpark(sim, x, y, [&](int rx, int ry, const Particle &spark) {
        // An INWR spark reaches it only from the four sides.
        if (spark.ctype == PT_INWR && rx && ry)
            return;
        Duplicate(sim, i, x, y, -rx, -ry, spark.ctype == PT_PSCN);
    });
    return 0;
}

void Element_DRAY::Duplicate(Simulation *sim, int i, int x, int y, int dx, int dy, bool replace)
{
    Particle *parts = sim->parts;
    const Particle &self = parts[i];
    const int fx = x + dx, fy = y + dy;
    // A line never holds more than a field's width of cells: longer lengths and gaps run off the field.
    const int length = std::min(self.tmp, XRES + 1);
    const int gap = std::min(self.tmp2, XRES + 1) + (length > 0 ? 1 : 0);

    // The first occupied cell of the segment says which map it is read from.
    bool photonMap = false;
    for (int k = 0, cx = fx, cy = fy; InBounds(cx, cy) && (length == 0 || k < length); k++, cx += dx, cy += dy)
        if (sim->pmap[cy][cx] || sim->photons[cy][cx])
        {
            photonMap = !sim->pmap[cy][cx];
            break;
        }
    auto entry = [sim](bool photons, int cx, int cy) { return photons ? sim->photons[cy][cx] : sim->pmap[cy][cx]; };

    int count = 0, ex = fx, ey = fy;
    if (length > 0)
    {
        for (int k = 0; k < length; k++)
            if (!InBounds(fx + k * dx, fy + k * dy))
                return;
        count = length;
        ex = fx + (length - 1) * dx;
        ey = fy + (length - 1) * dy;
    }
    else
    {
        const int stop = self.ctype & PMAPMASK;
        const bool stopInPhotons = stop && ((sim->elements[stop].Properties & TYPE_ENERGY) || photonMap);
        const int rule = self.ctype >> 9;
        for (int cx = fx, cy = fy;; cx += dx, cy += dy)
        {
            if (!InBounds(cx, cy))
            {
                ex = cx - dx;
                ey = cy - dy;
                break;
            }
            if (!stop)
            {
                if (!entry(photonMap, cx, cy))
                {
                    ex = cx;
                    ey = cy;
                    break;
                }
            }
            else
            {
                const int e = entry(stopInPhotons, cx, cy);
                if (e && TYP(e) == stop && (stop != PT_LIFE || parts[ID(e)].ctype == rule))
                {
                    ex = cx;
                    ey = cy;
                    break;
                }
            }
            count++;
        }
    }

    const int destX = ex + gap * dx, destY = ey + gap * dy;
    if (!InBounds(destX, destY) || count == 0)
        return;
    for (int k = 0; k < count; k++)
    {
        const int sx = fx + k * dx, sy = fy + k * dy;
        const int tx = destX + k * dx, ty = destY + k * dy;
        if (!InBounds(tx, ty))
            break;
        if (sx == tx && sy == ty)
            continue;
        const int src = entry(photonMap, sx, sy);
        if (replace)
        {
            const int dst = entry(photonMap, tx, ty);
            if (dst)
                sim->KillPart(ID(dst));
        }
        if (!src)
            continue;
        // The particle's own type, not the map's type bits: a type written straight into a particle
        // reaches the map only at the next rebuild, and the copy must match the count it raises.
        const Particle &source = parts[ID(src)];
        if (!source.type)
            continue;
        int np;
        if (source.type == PT_SPRK)
        {
            np = sim->CreatePart(-1, tx, ty, PT_METL);
            // A true result means the change removed the new particle.
            if (np >= 0 && sim->ChangePartType(np, tx, ty, PT_SPRK))
                continue;
        }
        else
            np = sim->CreatePart(-1, tx, ty, source.type);
        if (np < 0 || parts[np].type != source.type)
            continue;
        parts[np] = source;
        parts[np].x = float(tx);
        parts[np].y = float(ty);
    }
}
