/*
 * Cross-checks the records a simulation keeps about its particles against the particles
 * themselves. One pass over the slots tests each particle and counts the live ones by type, a
 * second follows the free list, a third goes from the maps back to the particles, and the last
 * compares the counts. The order matters: the map pass needs the free list's slots, and the count
 * check needs the live totals.
 */
#include "support/sim/FieldBookkeeping.h"
#include <cmath>
#include <sstream>
#include <vector>
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

std::string FieldConsistencyFaults(const Simulation &sim)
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
        // The condition comes first, so failures counts each fault while only ten are written: 25
        // faults give a heading of 25 and ten lines.
        if (i > sim.lastActiveIndex && failures++ < limit)
            report << "\n  particle " << i << " lies above lastActiveIndex " << sim.lastActiveIndex;
        if (p.type < 0 || p.type >= PT_NUM)
        {
            if (failures++ < limit)
                report << "\n  particle " << i << " has type " << p.type;
            // Such a type would index outside live and elements below.
            continue;
        }
        live[p.type]++;
        if ((std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.temp)) && failures++ < limit)
            report << "\n  particle " << i << " (type " << p.type << ") has a NaN position or temperature";
        int x, y;
        if (!Simulation::PixelOf(p, x, y))
            continue;
        // Creatures are counted as live but need no map entry.
        if (isCreature(p.type))
            continue;
        bool energy = sim.elements[p.type].Properties & TYPE_ENERGY;
        int entry = energy ? sim.photons[y][x] : sim.pmap[y][x];
        // An empty map entry is accepted where the pixel's count says that several particles share
        // it.
        bool stacked = !energy && !entry && sim.Internals().pixelParticleCount[y][x] > 1;
        if (!stacked && !namesParticleHere(entry, x, y) && failures++ < limit)
            report << "\n  particle " << i << " (type " << p.type << ") at " << x << ", " << y << " is not in the "
                          << (energy ? "photon" : "particle") << " map (entry " << entry << ")";
    }

    std::vector<bool> onList(MAX_PARTICLES, false);
    int steps = 0;
    for (int k = sim.Internals().firstFreeIndex; k != -1; k = sim.parts[k].life)
    {
        // The range test must come first, as the others index by k. A slot met twice means a loop,
        // and a live particle's life is no link.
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
                // An entry may outlast its particle while the slot is off the free list; once the
                // slot is listed, the entry is a fault.
                bool vacatedInPlace = id >= 0 && id < MAX_PARTICLES && !sim.parts[id].type && !onList[id];
                if (!vacatedInPlace && failures++ < limit)
                    report << "\n  map entry " << entry << " at " << x << ", " << y
                                  << " names no live particle of its type on that pixel";
            }

    // Counts are not compared while a recount is pending. Only a count below the live number is a
    // fault; a higher one passes.
    if (!sim.Internals().elementRecount)
        for (int t = 1; t < PT_NUM; t++)
            if (t != PT_FIGH && sim.elementCount[t] < live[t] && failures++ < limit)
                report << "\n  elementCount of type " << t << " is " << sim.elementCount[t] << ", " << live[t]
                              << " live";
    if (!failures)
        return "";
    std::ostringstream faults;
    faults << failures << " field consistency faults:" << report.str();
    return faults.str();
}

int PendingEmpTriggers(const Simulation &sim)
{
    return sim.Internals().empTriggers;
}
