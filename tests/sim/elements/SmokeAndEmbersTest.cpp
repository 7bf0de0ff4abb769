// Cold flame, smoke and embers: how they look, and embers put out by what they touch.
#include <gtest/gtest.h>
#include <memory>
#include "sim/elements/FuelTestSupport.h"
#include "sim/elements/Element_CFLM.h"

namespace
{
}

TEST_F(FieldArtTest, EmbersGoOutOnGrainsLiquidsAndSolidsOnly)
{
    struct Case
    {
        int neighbour;
        bool survives;
    } cases[] = {{0, true}, {PT_GAS, true}, {PT_EMBR, true}, {PT_SAND, false}, {PT_WATR, false}, {PT_DMND, false}};
    int x = 50;
    for (const Case &c : cases)
    {
        const int e = field.Put(x, 100, PT_EMBR);
        if (c.neighbour)
            field.Put(x + 1, 101, c.neighbour);
        EXPECT_EQ(RunUpdate(field, e), c.survives ? 0 : 1) << c.neighbour;
        EXPECT_EQ(field.TypeAt(x, 100), c.survives ? PT_EMBR : 0) << c.neighbour;
        x += 10;
    }
    ExpectFieldConsistent(field.Sim());
}
