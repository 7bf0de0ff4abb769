#pragma once
#include <vector>
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::ChangePartType (sim/Simulation.cpp)
//   Simulation::CreateSpark (sim/Simulation.cpp)
//   Simulation::ReleaseTypeRecords (sim/Simulation.cpp)
class Element_ETRD : public Element
{
public:
    Element_ETRD();

    struct Offset
    {
        int dx;
        int dy;
        int distance; // |dx| + |dy|
    };

    // The index of the resting electrode (ETRD with life 0) nearest to particle i, or -1.
    static int NearestSparkable(Simulation *sim, int i);
    // The 313 offsets within Manhattan distance 12, by distance (stable: dy outer, dx inner, ascending).
    // Built once per process on first use; safe to call from any thread.
    static const std::vector<Offset> &OffsetTable();
    // Makes sure the offset table exists (it is never rebuilt).
    static void BuildOffsetTable();
    static bool CompareByDistance(const Offset &a, const Offset &b);
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
};
