#pragma once
// The field's bookkeeping checked as a whole, for tests to run after their frames or edits:
//  - every live particle has a known type and a position and temperature that are numbers; one inside the
//    field (one outside is removed by the next pass) is named by the map of its kind at its pixel: an
//    energy particle by the photon map, any other particle by the
//    particle map (by itself or by another live particle of that pixel). Exceptions: the creatures
//    (STKM, STKM2, FIGH) enter a map only at the next rebuild; on a pixel that was stacked at the last
//    rebuild the map may have lost its entry when the particle it named went;
//  - every map entry names a live particle of the entry's type on that entry's pixel, or a slot vacated in
//    place (type 0 but not on the free list: a particle taken into a portal), which the next rebuild
//    clears; an entry naming a slot on the free list is a fault;
//  - no live particle lies above lastActiveIndex; the free list holds distinct free slots and ends;
//  - no element counts fewer particles than are alive. A count may run high until the next recount:
//    re-creating a slot in place, or vacating it into a portal, leaves the old type's count as it was.
#include <gtest/gtest.h>
#include <cmath>
#include <sstream>
#include <vector>
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

inline void ExpectFieldConsistent(const Simulation &sim)
{
    auto isCreature = [](int t) { return t == PT_STKM || t == PT_STKM2 || t == PT_FIGH; };
    auto pixelOf = [&sim](int id, int &px, int &py) {
        return id >= 0 && id < MAX_PARTICLES && sim.parts[id].type && Simulation::PixelOf(sim.parts[id], px, py);
    };
    // A map entry at (x, y) that names a live particle of its type standing on (x, y).
    auto namesParticleHere = [&sim, &pixelOf](int entry, int x, int y) {
        int px, py;
        return entry && pixelOf(ID(entry), px, py) && px == x && py == y && sim.parts[ID(entry)].type == TYP(entry);
    };

    std::vector<int> live(PT_NUM, 0);
    // One failure for the whole field, listing the first faults found.
    std::ostringstream report;
    int failures = 0;
    const int limit = 10;
    for (int i = 0; i < MAX_PARTICLES; i++)
    {
        const Particle &p = sim.parts[i];
        if (!p.type)
            continue;
        if (i > sim.lastActiveIndex && failures++ < limit)
            report << "\n  particle " << i << " lies above lastActiveIndex " << sim.lastActiveIndex;
        if (p.type < 0 || p.type >= PT_NUM)
        {
            if (failures++ < limit)
                report << "\n  particle " << i << " has type " << p.type;
            continue;
        }
        live[p.type]++;
        if ((std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.temp)) && failures++ < limit)
            report << "\n  particle " << i << " (type " << p.type << ") has a NaN position or temperature";
        int x, y;
        if (!Simulation::PixelOf(p, x, y))
            continue;
        if (isCreature(p.type))
            continue;
        bool energy = sim.elements[p.type].Properties & TYPE_ENERGY;
        int entry = energy ? sim.photons[y][x] : sim.pmap[y][x];
        bool stacked = !energy && !entry && sim.Internals().pixelParticleCount[y][x] > 1;
        if (!stacked && !namesParticleHere(entry, x, y) && failures++ < limit)
            report << "\n  particle " << i << " (type " << p.type << ") at " << x << ", " << y << " is not in the "
                          << (energy ? "photon" : "particle") << " map (entry " << entry << ")";
    }

    std::vector<bool> onList(MAX_PARTICLES, false);
    int steps = 0;
    for (int k = sim.Internals().firstFreeIndex; k != -1; k = sim.parts[k].life)
    {
        if (k < 0 || k >= MAX_PARTICLES || onList[k] || sim.parts[k].type || ++steps > MAX_PARTICLES)
        {
            if (failures++ < limit)
                report << "\n  free list broken at slot " << k;
            break;
        }
        onList[k] = true;
    }

    for (int y = 0; y < YRES; y++)
        for (int x = 0; x < XRES; x++)
            for (int entry : {sim.pmap[y][x], sim.photons[y][x]})
            {
                if (!entry || namesParticleHere(entry, x, y))
                    continue;
                int id = ID(entry);
                bool vacatedInPlace = id >= 0 && id < MAX_PARTICLES && !sim.parts[id].type && !onList[id];
                if (!vacatedInPlace && failures++ < limit)
                    report << "\n  map entry " << entry << " at " << x << ", " << y
                                  << " names no live particle of its type on that pixel";
            }

    if (!sim.Internals().elementRecount)
        for (int t = 1; t < PT_NUM; t++)
            if (t != PT_FIGH && sim.elementCount[t] < live[t] && failures++ < limit)
                report << "\n  elementCount of type " << t << " is " << sim.elementCount[t] << ", " << live[t]
                              << " live";
    if (failures)
        ADD_FAILURE() << failures << " field consistency faults:" << report.str();
}
