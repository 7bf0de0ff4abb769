// Restoring a snapshot rescans only the slots that can hold a particle; the field it leaves must be the
// one a scan of the whole array gives: the same particles, maps and free list.
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "FieldConsistency.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "sim/Snapshot.h"
#include "support/sim/FieldShapes.h"

namespace
{
// The free list walked from its head; every slot at most once.
std::vector<int> FreeChain(const Simulation &sim)
{
    std::vector<int> chain;
    std::vector<bool> seen(MAX_PARTICLES);
    for (int i = sim.Internals().firstFreeIndex; i >= 0 && i < MAX_PARTICLES && !seen[i]; i = sim.parts[i].life)
    {
        seen[i] = true;
        chain.push_back(i);
    }
    return chain;
}

std::vector<int> FreeSlotsInOrder(const Simulation &sim)
{
    std::vector<int> slots;
    for (int i = 0; i < MAX_PARTICLES; i++)
        if (!sim.parts[i].type)
            slots.push_back(i);
    return slots;
}
}

// A sparse snapshot restored over a busier field (with killed slots at the head of its free list, and
// particles above the snapshot's last slot), and a busy one over a sparse field.
TEST(SimulationSnapshot, RestoreLeavesTheWholeFreeListInOrder)
{
    auto sim = std::make_unique<Simulation>();
    for (int x = 10; x < 200; x += 3)
        sim->CreatePart(-1, x, 20, PT_DUST);
    sim->RebuildParticleMaps(false);
    std::unique_ptr<Snapshot> sparse(sim->TakeSnapshot());
    const int sparseLast = sim->lastActiveIndex;

    fieldshapes::Fill(*sim, {10, 40, 600, 200}, [](int x, int y) { return (x + y) % 2 ? PT_WATR : PT_STNE; });
    std::unique_ptr<Snapshot> busy(sim->TakeSnapshot());
    for (int i = 5; i < 30000; i += 11)
        sim->KillPart(i);

    sim->RestoreSnapshot(*sparse);
    EXPECT_EQ(sim->lastActiveIndex, sparseLast);
    EXPECT_EQ(FreeChain(*sim), FreeSlotsInOrder(*sim));
    EXPECT_EQ(sim->parts[MAX_PARTICLES - 1].life, -1);
    for (int i = 0; i < MAX_PARTICLES; i++)
        ASSERT_EQ(sim->parts[i].type, i < int(sparse->particles.size()) ? sparse->particles[i].type : 0) << i;
    EXPECT_EQ(TYP(sim->pmap[100][300]), 0);
    ExpectFieldConsistent(*sim);

    sim->RestoreSnapshot(*busy);
    EXPECT_EQ(FreeChain(*sim), FreeSlotsInOrder(*sim));
    EXPECT_EQ(TYP(sim->pmap[100][301]), PT_WATR);
    ExpectFieldConsistent(*sim);
}
