/*
 * Checks the script iterators over particles, brush points and neighbours, and the sign list, by
 * comparing texts built in Lua with what the simulation holds. The iterator cases first run the
 * collect chunk, which leaves a global function in the Lua state, and later Eval calls flatten an
 * iterator into one text with it. Exec answers with an empty text on success, Eval with the
 * results joined by a comma and a space, ErrorOf with the message of a failure. Scripts and C++
 * work on the same particles, signs and brush, so each side can set up what the other reads.
 */
#include <gtest/gtest.h>

#include <string>

#include "LuaTestSupport.h"
#include "game/brushes/Brush.h"
#include "records/ElementIds.h"

namespace
{
using LuaSimulationFieldsTest = luatest::Fixture;

// The values a for loop over the iterator yields, one "a,b" group per step, joined by spaces.
const char *const collect = "function collect(it) local out = {} "
                            "for a, b, c in it do out[#out + 1] = table.concat({a, b, c}, ',') end "
                            "return table.concat(out, ' ') end";
}

TEST_F(LuaSimulationFieldsTest, PartsYieldsTheSlotsInUseAsTheWalkFindsThem)
{
    // An assertion, since the calls below would fail for want of collect and say nothing about the
    // iterator.
    ASSERT_EQ(Exec(collect), "");
    EXPECT_EQ(Eval("collect(sim.parts())"), "");
    const int a = sim->CreatePart(-1, 10, 10, PT_DUST), b = sim->CreatePart(-1, 11, 10, PT_DUST);
    const int c = sim->CreatePart(-1, 12, 10, PT_DUST);
    EXPECT_EQ(Eval("collect(sim.parts())"), std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    // A slot freed ahead of the walk is not seen.
    EXPECT_EQ(Exec("seen = {} for i in sim.parts() do seen[#seen + 1] = i; sim.partKill(" + std::to_string(c) +
                   ") end"),
              "");
    // The first step kills c, so only a and b are recorded. The second step kills c again, which
    // has to be harmless.
    EXPECT_EQ(Eval("#seen"), "2");
    // An exhausted iterator stays exhausted.
    EXPECT_EQ(Eval("(function() local it = sim.parts() while it() do end return select('#', it()) end)()"), "0");
}

TEST_F(LuaSimulationFieldsTest, BrushWalksTheBitmapInsideTheField)
{
    ASSERT_EQ(Exec(collect), "");
    // Brush 1 is the rectangle: points left of or above the field are skipped.
    EXPECT_EQ(Eval("collect(sim.brush(0, 0, 1, 1, 1))"), "0,0 1,0 0,1 1,1");
    // 611,383 is the last point of the field. A radius of 1 spans 610 to 612 and 382 to 384, and
    // four of those nine points are inside.
    EXPECT_EQ(Eval("collect(sim.brush(611, 383, 1, 1, 1))"), "610,382 611,382 610,383 611,383");
    // With two or three arguments the selected brush's radius is used (the third is ignored).
    Brush *selected = model->GetBrush();
    // A radius of 0 by 0 makes the walk a single point, so a third argument of 40 would show at
    // once if it had an effect.
    selected->SetRadius(BrushPoint{0, 0});
    EXPECT_EQ(Eval("collect(sim.brush(5, 6))"), "5,6");
    EXPECT_EQ(Eval("collect(sim.brush(5, 6, 40))"), "5,6");
    EXPECT_EQ(selected->GetRadius(), (BrushPoint{0, 0}));
    // The copy belongs to the iterator: changing the brush later does not change the walk.
    EXPECT_EQ(Exec("it = sim.brush(50, 50, 1, 0, 1)"), "");
    selected->SetRadius(BrushPoint{3, 3});
    EXPECT_EQ(Eval("collect(it)"), "49,50 50,50 51,50");
    EXPECT_EQ(ErrorOf("sim.brush(5, 6, 1, 1, 9)"), "Invalid brush id '9'");
    // Centre plus radius, 2147483647 + 200, does not fit a 32-bit integer. The walk must end empty
    // instead of wrapping back into the field.
    EXPECT_EQ(Eval("collect(sim.brush(-2147483648, 2147483647, 200, 200, 1))"), "");
}

TEST_F(LuaSimulationFieldsTest, NeighboursLooksRowByRowAroundThePoint)
{
    ASSERT_EQ(Exec(collect), "");
    const int right = sim->CreatePart(-1, 1, 0, PT_DUST), below = sim->CreatePart(-1, 0, 1, PT_DUST);
    const int diagonal = sim->CreatePart(-1, 1, 1, PT_PHOT);
    sim->CreatePart(-1, 0, 0, PT_DUST); // the centre is skipped
    // Each group is id,x,y. Row 0 gives 1,0 before row 1 gives 0,1 and 1,1.
    EXPECT_EQ(Eval("collect(sim.neighbours(0, 0, 1, 1))"), std::to_string(right) + ",1,0 " + std::to_string(below) +
                                                                 ",0,1 " + std::to_string(diagonal) + ",1,1");
    EXPECT_EQ(Eval("collect(sim.neighbors(0, 0, -1, 5))"), "");
    // Around 305,191 a radius of 400 covers the whole field, so both calls must list the same
    // particles even though the first centre lies outside it.
    EXPECT_EQ(Eval("collect(sim.neighbours(5000, 0, 2147483647, 2147483647))"),
              Eval("collect(sim.neighbours(305, 191, 400, 400))"));
    EXPECT_EQ(ErrorOf("sim.neighbours('a', 0)"), "bad argument #1 to '?' (number expected, got string)");
}

TEST_F(LuaSimulationFieldsTest, SignProxiesAddressPositionsInTheList)
{
    EXPECT_EQ(Eval("sim.signs.new('one', 10, 20), sim.signs.new('two', 30, 40, 0), sim.signs.new('three', 50, 60, 2)"),
              "1, 2, 3");
    EXPECT_EQ(Eval("sim.signs[1].text, sim.signs[1].x, sim.signs[1].y, sim.signs[1].justification"), "one, 10, 20, 1");
    EXPECT_EQ(Eval("sim.signs[4].text, sim.signs[1].nonsense"), "nil, nil");
    EXPECT_EQ(ErrorOf("(function() sim.signs[4].text = 'x' end)()"), "Sign doesn't exist");
    // Deleting closes the gap: 'three' moves from position 3 to 2. A proxy stands for a position,
    // not for one sign.
    EXPECT_EQ(Exec("sim.signs.delete(2)"), "");
    EXPECT_EQ(Eval("sim.signs[2].text, sim.signs[3].text"), "three, nil");
    EXPECT_EQ(Eval("sim.signs[1].width > 0, sim.signs[1].height, type(sim.signs[1].screenX)"), "true, 15, number");
    sim->signs[0].text = String("{p}");
    EXPECT_EQ(Eval("sim.signs[1].displayText"), "Pressure: 0.00");

    // Writes: cleaned, cut to 45 characters, checked.
    EXPECT_EQ(Exec("sim.signs[1].text = 'a\\nb' .. string.rep('c', 48)"), "");
    // 'a', the newline, 'b' and 48 c make 51 characters. The newline becomes a space, and the cut
    // at 45 leaves 3 + 42.
    EXPECT_EQ(sim->signs[0].text, String("a b") + String(std::string(42, 'c').c_str()));
    // The row that sets id to 17 must stay last, because the proxy keeps that id and the rows
    // before it need position 1.
    const struct
    {
        const char *assignment;
        const char *error;
    } cases[] = {
        {"sim.signs[1].text = ''", "Text is empty"},
        {"sim.signs[1].justification = 4", "Invalid justification"},
        {"sim.signs[1].justification = -1", "Invalid justification"},
        {"sim.signs[1].x = 612", "Invalid X coordinate"},
        {"sim.signs[1].y = -1", "Invalid Y coordinate"},
        {"sim.signs[1].y = 4294967296", "Invalid Y coordinate"},
        {"sim.signs[1].width = 3", "That property can't be directly set"},
        {"sim.signs[1].displayText = 'x'", "That property can't be directly set"},
        {"sim.signs[1].text = {}", "bad argument #3 to '__newindex' (string expected, got table)"},
        {"sim.signs[1].id = 17; sim.signs[1].x = 5", "Invalid sign ID (stop messing with things)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorOf(std::string("(function() ") + c.assignment + " end)()"), c.error) << c.assignment;
    // The id left at 17 is reported counted from 0, hence 16. The next script sets it back to 1
    // before it writes.
    EXPECT_EQ(ErrorOf("sim.signs[1].x"), "Invalid sign ID (stop messing with things): 16");
    EXPECT_EQ(Exec("sim.signs[1].id = 1; sim.signs[1].x = 611; sim.signs[1].y = 383; sim.signs[1].justification = 3;"
                   "sim.signs[1].colour = 5"),
              "");
    EXPECT_EQ(sim->signs[0].x, 611);
    EXPECT_EQ(sim->signs[0].y, 383);
    EXPECT_EQ(sim->signs[0].justification, 3);
    // rawget goes past the metatable, so an unknown key stored in the proxy itself would show
    // here.
    EXPECT_EQ(Eval("rawget(sim.signs[1], 'colour')"), "nil");

    // Making: an empty text is accepted; checks in order; at most 16.
    EXPECT_EQ(ErrorOf("sim.signs.new('x', 700, 5, 9)"), "Invalid justification");
    EXPECT_EQ(ErrorOf("sim.signs.new('x', 700, 5)"), "Invalid X coordinate");
    EXPECT_EQ(ErrorOf("sim.signs.new('x', 5, 384)"), "Invalid Y coordinate");
    // The refused calls added nothing: 'one' and 'three' remain, so the next sign gets position 3.
    EXPECT_EQ(sim->signs.size(), 2u);
    EXPECT_EQ(Eval("sim.signs.new('', 1, 1)"), "3");
    EXPECT_EQ(Exec("for i = 4, 16 do assert(sim.signs.new('s' .. i, i, i) == i) end"), "");
    EXPECT_EQ(Eval("sim.signs.new('more', 1, 1)"), "nil");
    EXPECT_EQ(ErrorOf("sim.signs.delete(17)"), "Sign doesn't exist");
    EXPECT_EQ(ErrorOf("sim.signs.delete(0)"), "Sign doesn't exist");
    EXPECT_EQ(sim->signs.size(), 16u);
}
