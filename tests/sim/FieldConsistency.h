#pragma once
// The invariants a stepped field keeps between frames: every live particle is found in the position or
// photon map at its own pixel (a stacked pixel may show another particle of that pixel; creatures live
// outside the maps), every map entry names a live particle of that type at that pixel, the element
// counts agree with the particle array, and no position or temperature is NaN.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "sim/Simulation.h"

inline void ExpectFieldConsistent(const Simulation &sim)
{
    ASSERT_GE(sim.lastActiveIndex, -1);
    ASSERT_LT(sim.lastActiveIndex, NPART);
    std::vector<int> counts(PT_NUM, 0);
    int faults = 0;
    auto fault = [&faults]() { return ++faults <= 10; }; // keep a broken field's report readable
    for (int i = 0; i <= sim.lastActiveIndex; i++)
    {
        const Particle &part = sim.parts[i];
        const int t = part.type;
        if (!t)
            continue;
        if (t < 0 || t >= PT_NUM)
        {
            if (fault())
                ADD_FAILURE() << "particle " << i << " has type " << t << ", which names no element";
            continue;
        }
        counts[t]++;
        if (std::isnan(part.x) || std::isnan(part.y) || std::isnan(part.temp))
        {
            if (fault())
                ADD_FAILURE() << "particle " << i << " (type " << t << ") has NaN in x " << part.x << ", y "
                              << part.y << " or temp " << part.temp;
            continue;
        }
        if (t == PT_STKM || t == PT_STKM2 || t == PT_FIGH)
            continue;
        int x, y;
        if (!Simulation::PixelOf(part, x, y))
            continue; // removed by the next pass
        const bool energy = sim.elements[t].Properties & TYPE_ENERGY;
        const int entry = energy ? sim.photons[y][x] : sim.pmap[y][x];
        if (entry && ID(entry) == i)
        {
            if (TYP(entry) != t && fault())
                ADD_FAILURE() << "map entry of particle " << i << " at (" << x << ", " << y << ") says type "
                              << TYP(entry) << ", the particle is " << t;
            continue;
        }
        // Stacked: the map shows another live particle standing on the same pixel.
        bool stacked = false;
        if (entry)
        {
            const Particle &other = sim.parts[ID(entry)];
            int ox, oy;
            stacked = other.type && Simulation::PixelOf(other, ox, oy) && ox == x && oy == y;
        }
        if (!stacked && fault())
            ADD_FAILURE() << "particle " << i << " (type " << t << ") at (" << x << ", " << y
                          << ") is missing from its map (entry " << entry << ")";
    }
    for (int y = 0; y < YRES; y++)
        for (int x = 0; x < XRES; x++)
            for (int entry : {sim.pmap[y][x], sim.photons[y][x]})
            {
                if (!entry)
                    continue;
                const int i = ID(entry);
                int px = -1, py = -1;
                bool ok = i >= 0 && i <= sim.lastActiveIndex && sim.parts[i].type == TYP(entry) &&
                          Simulation::PixelOf(sim.parts[i], px, py) && px == x && py == y;
                if (!ok && fault())
                    ADD_FAILURE() << "map entry " << entry << " at (" << x << ", " << y
                                  << ") names no live particle of its type at that pixel";
            }
    if (!sim.elementRecount)
        for (int t = 1; t < PT_NUM; t++)
            if (counts[t] != sim.elementCount[t] && fault())
                ADD_FAILURE() << "element " << t << ": " << counts[t] << " particles, count says "
                              << sim.elementCount[t];
}
