#include <algorithm>
#include <cstdlib>
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "sim/elements/Element_ETRD.h"

namespace
{
constexpr int MaxDistance = 12;
// Above any Manhattan distance on the field.
constexpr int NoDistance = 996;

// Scans every slot in use; the lowest index wins among the nearest, since only a smaller distance replaces
// the best. Returns the nearest resting electrode other than i and counts all resting electrodes.
int ScanNearest(const Simulation *sim, int i, int sx, int sy, int &restingCount)
{
    int best = NoDistance;
    int result = -1;
    restingCount = 0;
    for (int j = 0; j <= sim->lastActiveIndex; j++)
    {
        const Particle &p = sim->parts[j];
        if (p.type != PT_ETRD || p.life != 0)
            continue;
        restingCount++;
        int d = std::abs(int(p.x - float(sx))) + std::abs(int(p.y - float(sy)));
        if (j != i && d < best)
        {
            best = d;
            result = j;
        }
    }
    return result;
}
}

bool Element_ETRD::CompareByDistance(const Offset &a, const Offset &b)
{
    return a.distance < b.distance;
}

const std::vector<Element_ETRD::Offset> &Element_ETRD::OffsetTable()
{
    // Built once, on first use; the initialisation of a function-local static is thread-safe, so no search
    // on another thread can see it half-built.
    static const std::vector<Offset> table = [] {
        std::vector<Offset> t;
        for (int dy = -MaxDistance; dy <= MaxDistance; dy++)
            for (int dx = -MaxDistance; dx <= MaxDistance; dx++)
            {
                int d = std::abs(dx) + std::abs(dy);
                if (d <= MaxDistance)
                    t.push_back({dx, dy, d});
            }
        std::stable_sort(t.begin(), t.end(), &Element_ETRD::CompareByDistance);
        return t;
    }();
    return table;
}

void Element_ETRD::BuildOffsetTable()
{
    OffsetTable();
}

int Element_ETRD::NearestSparkable(Simulation *sim, int i)
{
    if (!sim->elementCount[PT_ETRD])
        return -1;
    // A spark's position is inside the field; truncation keeps the arithmetic below in range either way.
    const Particle &spark = sim->parts[i];
    int sx = int(spark.x);
    int sy = int(spark.y);

    int restingCount = 0;
    if (!sim->Internals().etrdCountValid)
    {
        int result = ScanNearest(sim, i, sx, sy, restingCount);
        sim->Internals().etrdCountValid = true;
        sim->Internals().etrdIdleCount = restingCount;
        return result;
    }
    if (sim->Internals().etrdIdleCount <= 0)
        return -1;

    const std::vector<Offset> &table = OffsetTable();
    if (sim->lastActiveIndex > int(2 * table.size()))
    {
        int best = NoDistance;
        int result = -1;
        for (const Offset &o : table)
        {
            if (o.distance > best)
                break;
            int x = sx + o.dx;
            int y = sy + o.dy;
            if (!Simulation::InField(x, y))
                continue;
            int r = sim->pmap[y][x];
            if (TYP(r) == PT_ETRD && ID(r) != i && sim->parts[ID(r)].life == 0 && o.distance < best)
            {
                best = o.distance;
                result = ID(r);
            }
        }
        if (result != -1)
            return result;
    }
    return ScanNearest(sim, i, sx, sy, restingCount);
}
