// The retired slot 146 cannot be made. (How cells look, by their rule and state, the renderer's tests
// show: tests/rendering/elements/LifeTest.cpp.)
#include <gtest/gtest.h>
#include "sim/elements/Element_LIFE.h"
#include "sim/elements/FieldArt.h"

namespace
{
class LifeTest : public FieldArtTest
{
protected:
    Simulation &sim = field.Sim();
};

TEST_F(LifeTest, TheRetiredSlotCannotBeCreated)
{
    EXPECT_EQ(sim.elements[PT_146].Enabled, 0);
    EXPECT_LT(sim.CreatePart(-1, 100, 100, PT_146), 0);
    EXPECT_EQ(sim.pmap[100][100], 0);
    int i = field.Put(100, 100, PT_DMND);
    ASSERT_GE(i, 0);
    // Changing a particle into it removes the particle.
    sim.ChangePartType(i, 100, 100, PT_146);
    EXPECT_EQ(sim.parts[i].type, 0);
    field.Step(1);
}
}
