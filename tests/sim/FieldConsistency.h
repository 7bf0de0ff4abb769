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
// The check itself is compiled in the simulation tests' support library (support/sim/FieldBookkeeping.h),
// which alone beside the simulation's own tests reads the bookkeeping, so that the element cases of the
// programs above it step their fields with this check too.
#include <gtest/gtest.h>
#include <string>
#include "sim/Simulation.h"
#include "support/sim/FieldBookkeeping.h"

inline void ExpectFieldConsistent(const Simulation &sim)
{
    const std::string faults = FieldConsistencyFaults(sim);
    if (!faults.empty())
        ADD_FAILURE() << faults;
}
