// The consistency check itself: a sound field passes, and each kind of broken bookkeeping is reported.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>
#include "FieldConsistency.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

namespace
{
// One way to break a sound field. The message is a fragment of the fault text expected for it, and
// apply gets the slots of the two particles the test has created.
struct Corruption
{
    const char *name;
    const char *message;
    std::function<void(Simulation &, int sand, int phot)> apply;
};

TEST(FieldConsistency, ReportsEachKindOfBrokenBookkeeping)
{
    const Corruption cases[] = {
        {"moved off its entry", "is not in the particle map",
         [](Simulation &s, int sand, int) { s.parts[sand].x += 3.0f; }},
        {"photon map lost", "is not in the photon map", [](Simulation &s, int, int) { s.photons[50][60] = 0; }},
        {"entry of a freed slot", "names no live particle",
         [](Simulation &s, int sand, int) {
             // The entry is read before the kill and written back after it, so that the map names
             // a freed slot whatever KillPart did to the pixel.
             int entry = s.pmap[40][30];
             s.KillPart(sand);
             s.pmap[40][30] = entry;
         }},
        {"NaN temperature", "NaN position or temperature",
         [](Simulation &s, int sand, int) { s.parts[sand].temp = std::nanf(""); }},
        {"free list through a live slot", "free list broken",
         [](Simulation &s, int sand, int) { s.Internals().firstFreeIndex = sand; }},
        {"count too low", "elementCount of type",
         [](Simulation &s, int, int) { s.elementCount[PT_SAND] = 0; }},
    };
    for (const Corruption &c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh field for each case, so that the damage of one cannot show up in the next.
        auto sim = std::make_unique<Simulation>();
        sim->Seed(5);
        int sand = sim->CreatePart(-1, 30, 40, PT_SAND);
        int phot = sim->CreatePart(-1, 60, 50, PT_PHOT);
        ASSERT_GE(sand, 0);
        ASSERT_GE(phot, 0);
        sim->BeginFrame();
        sim->Internals().elementRecount = false;
        // The field has to pass before it is broken, or a fault reported afterwards would prove
        // nothing about apply.
        ExpectFieldConsistent(*sim);
        c.apply(*sim, sand, phot);
        // This macro demands exactly one failure. ExpectFieldConsistent puts all faults into a
        // single one, so a corruption that causes several still fits.
        EXPECT_NONFATAL_FAILURE(ExpectFieldConsistent(*sim), c.message);
    }
}
}
