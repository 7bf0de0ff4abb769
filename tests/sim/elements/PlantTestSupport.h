#pragma once
// Shared by the plant tests and the tests of their looks in tests/rendering/elements/PlantTest.cpp: one
// plant update run by hand, with the field checked after it.
#include "sim/elements/ElementCalls.h"

constexpr int X0 = 100, Y0 = 100;

inline int UpdatePlant(FieldArt &field, int x, int y, int emptyNeighbours)
{
    Simulation &sim = field.Sim();
    const int r = sim.elements[PT_PLNT].Update(&sim, field.IndexAt(x, y), x, y, emptyNeighbours, 0, sim.parts, sim.pmap);
    ExpectFieldConsistent(sim);
    return r;
}
