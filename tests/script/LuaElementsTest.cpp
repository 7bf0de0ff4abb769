/*
 * Drives the element scripting tables (elements/elem, lg and sbx) through short Lua snippets, then
 * checks what they left behind in the simulation's element array, the script function records, the
 * renderer's graphics cache and the Lua stack. A typical test registers a function or property
 * from Lua, creates particles, runs one update pass or one render, and reads counters back from
 * Lua globals or C++ fields. Lua globals carry over from one snippet to the next within a test, so
 * the order of statements matters. Many expected ids follow from the allocator handing out the
 * highest free byte id first, which makes the first new element of a test 255.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "LuaHostFixture.h"
#include "rendering/Renderer.h"
#include "script/LuaElements.h"
#include "sim/ElementDefs.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"

namespace
{
// Shared by the whole process, so SetUp clears it for each test and the loops clear it again
// before each pass they measure.
int ownUpdates = 0;
// Stands in for an element's built-in update. Counting its runs shows whether a script function
// ran beside it, replaced it or skipped it.
int CountingUpdate(Simulation *, int, int, int, int, int, Particle *, int (*)[XRES])
{
    ownUpdates++;
    return 0;
}

// Adds the simulation pointer and particle helpers to the host fixture. In the tests, Do gives the
// script's error text, empty on success, and Number gives the value of a Lua expression. Checks
// therefore compare Do with "" for success or search its text for the expected message.
class LuaElementsTest : public scripttest::HostFixture
{
protected:
    Simulation *sim = nullptr;
    void SetUp() override
    {
        // Has to come first: the model and the Lua state used below are reached through the base
        // fixture.
        HostFixture::SetUp();
        sim = model->GetSimulation();
        // The legacy table registers these; here they stand in a table of their own.
        luaL_register(L, "lg", LuaElements::LegacyFunctions);
        // luaL_register leaves the new table on the stack. Without this pop, the tests that
        // compare lua_gettop with legacyTableIndex would be one too high.
        lua_pop(L, 1);
        ownUpdates = 0;
    }
    // Updates the full index range once, without BeginFrame or EndFrame. A test that needs
    // whole-frame results, such as element counts, calls those itself.
    void Pass() { sim->UpdateParticleRange(0, MAX_PARTICLES); }
    // Places the particles on every second pixel of row 100, so ten of them take x = 100, 102 up
    // to 118 and no two share a cell. A failed ASSERT in here leaves only this helper, and the
    // calling test goes on.
    void Put(int type, int count)
    {
        for (int k = 0; k < count; k++)
            ASSERT_GE(sim->CreatePart(-1, 100 + 2 * k, 100, type), 0);
    }
    // A read-only view of the C++ records behind the Lua functions, indexed by element id. A
    // function entry of 0 means that no script is registered for that element.
    const LuaElementScripts &Scripts() const { return lua->ElementFunctions(); }
};
}

TEST_F(LuaElementsTest, AllocateHandsOutByteIdsFirstThenTheHighOnes)
{
    // The group and name are joined as GROUP_PT_NAME in upper case, which is why the allocation
    // with 'MyGroup' and 'THING' further down collides with this one.
    EXPECT_EQ(Number("elements.allocate('mygroup', 'thing')"), 255);
    EXPECT_EQ(Number("elements.MYGROUP_PT_THING"), 255);
    EXPECT_EQ(sim->elements[255].Identifier, "MYGROUP_PT_THING");
    EXPECT_EQ(sim->elements[255].Enabled, 1);
    EXPECT_EQ(sim->elements[255].Name, "");
    EXPECT_NE(Do("elements.allocate('MyGroup', 'THING')").find("Element identifier already in use"), std::string::npos);
    for (const char *group : {"default", "DeFaUlT"})
    {
        const std::string code = std::string("elements.allocate('") + group + "', 'x')";
        EXPECT_NE(Do(code.c_str()).find("You cannot create elements in the 'default' group."), std::string::npos);
    }
    // 254 down to 192, then 511 down to 256: a built-in record's slot is never given out.
    ASSERT_EQ(Do("ids = {} for k = 1, 400 do ids[k] = elements.allocate('fill', 'e' .. k) end"), "");
    // 255 is already taken, so the loop starts at 254. The byte range then gives 63 ids (254 to
    // 192) and the high range 256 more (511 to 256), which fills ids[1] to ids[319]. Later calls
    // return -1 and raise no error.
    EXPECT_EQ(Number("ids[1]"), 254);
    EXPECT_EQ(Number("ids[63]"), 192);
    EXPECT_EQ(Number("ids[64]"), 511);
    EXPECT_EQ(Number("ids[319]"), 256);
    EXPECT_EQ(Number("ids[320]"), -1);
    EXPECT_EQ(Number("ids[400]"), -1);
    // A freed id is found again.
    ASSERT_EQ(Do("elements.free(300)"), "");
    // Every other slot is in use by now, so 300 is the only id the search can return.
    EXPECT_EQ(Number("elements.allocate('again', 'x')"), 300);
}

// Refusal to free depends on how the identifier begins and not on whether the element is built in.
// The group 'defaultx' passes allocate, yet its element 255 can't be freed afterwards.
TEST_F(LuaElementsTest, FreeRefusesDefaultAndUnusedElements)
{
    EXPECT_NE(Do("elements.free(elements.DEFAULT_PT_DUST)").find("Cannot free default elements"), std::string::npos);
    const double id = Number("elements.allocate('defaultx', 'y')");
    EXPECT_EQ(id, 255);
    EXPECT_NE(Do("elements.free(255)").find("Cannot free default elements"), std::string::npos);
    EXPECT_NE(Do("elements.free(254)").find("Invalid element"), std::string::npos);
    ASSERT_EQ(Do("elements.allocate('g', 'n') elements.free(254)"), "");
    // Freeing also removes the identifier key from the elements table, so a script can't go on
    // using the old constant by name.
    EXPECT_TRUE(Do("assert(elements.G_PT_N == nil)").empty());
    EXPECT_NE(Do("elements.free(254)").find("Invalid element"), std::string::npos);
}

// Colour and Color are two names for one field. Properties are stored in the order of the C++
// property table and not in the order written in Lua, which decides both which colour wins and how
// much is kept when a later value is bad.
TEST_F(LuaElementsTest, ElementTableReadsAndWritesProperties)
{
    ASSERT_EQ(Do("t = elements.element(elements.DEFAULT_PT_DUST)"), "");
    EXPECT_EQ(Number("t.Colour"), double(sim->elements[PT_DUST].Colour));
    EXPECT_EQ(Number("t.Color"), Number("t.Colour"));
    EXPECT_TRUE(Do("assert(t.State == nil and t.Identifier == 'DEFAULT_PT_DUST' and t.Name == 'DUST')").empty());
    // Color comes after Colour in the property table: its value stays.
    ASSERT_EQ(Do("elements.element(elements.DEFAULT_PT_DUST, {Colour = 0x112233, Color = 0x445566, Weight = 7})"), "");
    EXPECT_EQ(sim->elements[PT_DUST].Colour, 0x445566u);
    EXPECT_EQ(sim->elements[PT_DUST].Weight, 7);
    // A value of the wrong type raises the setter's error; what came before it stays stored.
    EXPECT_NE(Do("elements.element(elements.DEFAULT_PT_DUST, {Name = 'GRIT', Advection = 'fast'})").find("number expected"),
              std::string::npos);
    EXPECT_EQ(sim->elements[PT_DUST].Name, "GRIT");
    // Still 7 from the earlier call: the failed table write touched only the properties named in
    // it.
    EXPECT_EQ(Number("elements.property(elements.DEFAULT_PT_DUST, 'Weight')"), 7);
    EXPECT_EQ(Do("assert(elements.property(elements.DEFAULT_PT_WATR, 'Identifier') == 'DEFAULT_PT_WATR')"), "");
    // Update and Graphics can be set by name but not read back, so the two-argument form rejects
    // them just like an unknown name.
    for (const char *name : {"Update", "Graphics", "Nope"})
    {
        const std::string code = std::string("elements.property(1, '") + name + "')";
        EXPECT_NE(Do(code.c_str()).find("Invalid element property"), std::string::npos) << name;
    }
    // The two escaped bytes are the UTF-8 form of U+00E4. The check below shows that they are
    // decoded into one character and not stored as two.
    ASSERT_EQ(Do("elements.property(1, 'Description', 'w\xC3\xA4ter')"), "");
    EXPECT_EQ(sim->elements[1].Description, String(U"w\u00E4ter"));
}

TEST_F(LuaElementsTest, UpdateModesOfTheTwoFunctionsAreOpposite)
{
    // Pairs a registering call with the mode it must store. An absent mode or 0 stores 1, 1 stores
    // 2 and 2 stores 3 through either function. They part on other numbers: 7 stores 1 through
    // elements.property but 2 through lg.element_func.
    struct Case
    {
        const char *call;
        int mode;
    } cases[] = {
        {"elements.property(id, 'Update', f)", 1},
        {"elements.property(id, 'Update', f, 0)", 1},
        {"elements.property(id, 'Update', f, 7)", 1},
        {"elements.property(id, 'Update', f, 1)", 2},
        {"elements.property(id, 'Update', f, 2)", 3},
        {"elements.element(id, {Update = f})", 1},
        {"lg.element_func(f, id)", 1},
        {"lg.element_func(f, id, 0)", 1},
        {"lg.element_func(f, id, 1)", 2},
        {"lg.element_func(f, id, 7)", 2},
        {"lg.element_func(f, id, 2)", 3},
    };
    ASSERT_EQ(Do("id = elements.DEFAULT_PT_DUST; f = function() end"), "");
    for (const Case &c : cases)
    {
        ASSERT_EQ(Do(c.call), "") << c.call;
        EXPECT_EQ(Scripts().ScriptUpdateModes[PT_DUST], c.mode) << c.call;
        EXPECT_NE(Scripts().ScriptUpdateFunctions[PT_DUST], 0);
        // The simulation holds a pointer to the records while a script is registered. It is null
        // again below, once the only function has been cleared.
        EXPECT_EQ(sim->scripts, &Scripts());
    }
    // nil through the legacy function clears the script and keeps the element's own update.
    sim->elements[PT_DUST].Update = &CountingUpdate;
    ASSERT_EQ(Do("lg.element_func(nil, id)"), "");
    EXPECT_EQ(Scripts().ScriptUpdateModes[PT_DUST], 0);
    EXPECT_EQ(sim->elements[PT_DUST].Update, &CountingUpdate);
    EXPECT_EQ(sim->scripts, nullptr);
    // false removes both, and the table's Graphics is still taken.
    ASSERT_EQ(Do("elements.property(id, 'Update', f)\n"
                 "elements.element(id, {Update = false, Graphics = function() end})"),
              "");
    EXPECT_EQ(Scripts().ScriptUpdateFunctions[PT_DUST], 0);
    EXPECT_EQ(sim->elements[PT_DUST].Update, nullptr);
    EXPECT_NE(Scripts().ScriptGraphicsFunctions[PT_DUST], 0);
    // Valid ids here run from 1 to 511. The last call shows that the id is checked even when nil
    // asks only for a removal.
    for (const char *bad : {"lg.element_func(f, 0)", "lg.element_func(f, 512)", "lg.graphics_func(f, -1)",
                            "lg.element_func(nil, 600)"})
        EXPECT_NE(Do(bad).find("Invalid element"), std::string::npos) << bad;
    for (const char *bad : {"lg.element_func(5, 1)", "lg.graphics_func('f', 1)", "lg.element_func({}, 1)"})
        EXPECT_NE(Do(bad).find("Not a function"), std::string::npos) << bad;
}

// Uses an allocated element with ten particles, so each count is either 0 or 10. The cases tell
// apart the stored modes: mode argument 2 runs the script before the element's own update, and 1
// runs it instead.
TEST_F(LuaElementsTest, ScriptUpdateRunsForEveryParticleOfItsElement)
{
    ASSERT_EQ(Do("id = elements.allocate('mygroup', 'thing')\n"
                 "calls = 0; args = nil\n"
                 "elements.property(id, 'Update', function(i, x, y, s, nt)\n"
                 "  calls = calls + 1; args = {i, x, y, s, nt} end)"),
              "");
    Put(255, 10);
    Pass();
    EXPECT_EQ(Number("calls"), 10);
    EXPECT_EQ(Number("#args"), 5);
    // Only the boolean true ends the turn: before the element's own update, it skips it.
    sim->elements[255].Update = &CountingUpdate;
    // Lua treats 1 as true in a condition, but here it doesn't end the turn: own updates stay at
    // 10 for it, as for nil and false, and drop to 0 only for the boolean true.
    struct Case
    {
        const char *result;
        int ownUpdates;
    } cases[] = {{"true", 0}, {"1", 10}, {"nil", 10}, {"false", 10}};
    for (const Case &c : cases)
    {
        const std::string code =
            std::string("elements.property(id, 'Update', function() return ") + c.result + " end, 2)";
        ASSERT_EQ(Do(code.c_str()), "");
        ownUpdates = 0;
        Pass();
        EXPECT_EQ(ownUpdates, c.ownUpdates) << c.result;
    }
    // In place of the element's own update.
    ASSERT_EQ(Do("elements.property(id, 'Update', function() end, 1)"), "");
    // The loop above ended with ten counted updates, which would hide the result of this pass.
    ownUpdates = 0;
    Pass();
    EXPECT_EQ(ownUpdates, 0);
    // An error is logged, and every particle still has its turn.
    ASSERT_EQ(Do("n = 0; elements.property(id, 'Update', function() n = n + 1; error('bad update') end)"), "");
    Pass();
    EXPECT_EQ(Number("n"), 10);
    EXPECT_NE(LastLog().find(String("bad update")), String::npos);
    EXPECT_EQ(prompts, 0);
}

TEST_F(LuaElementsTest, TenParticlesMadeByAScriptFileAreCountedAfterAFrame)
{
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before dofile opens it.
    std::ofstream("ten.lua") << "for k = 1, 10 do sim.partCreate(-1, 100 + 2 * k, 100, elem.DEFAULT_PT_DUST) end\n";
    ASSERT_EQ(Do("dofile('ten.lua')"), "");
    // The count is read after a complete round of BeginFrame, pass and EndFrame, because the
    // particles were made outside any frame.
    sim->BeginFrame();
    Pass();
    sim->EndFrame();
    EXPECT_EQ(Number("sim.elementCount(elem.DEFAULT_PT_DUST)"), 10);
}

TEST_F(LuaElementsTest, GraphicsFunctionIsCachedOnlyWhenItSaysSo)
{
    Renderer &ren = *model->GetRenderer();
    ASSERT_EQ(ren.Scripts, &Scripts());
    // The renderer asks a script only for an element with graphics of its own, as a new one has.
    ASSERT_EQ(Do("elements.allocate('look', 'a')"), "");
    // The first allocation of a fresh test takes id 255.
    const int PT_LOOK = 255;
    Put(PT_LOOK, 5);
    ASSERT_EQ(Do("calls = 0\n"
                 "elements.property(elements.LOOK_PT_A, 'Graphics', function(i, r, g, b) calls = calls + 1 end)"),
              "");
    // The function returns nothing, so its result isn't cached and it is called once for each of
    // the five particles.
    ren.RenderParticles();
    EXPECT_EQ(Number("calls"), 5);
    ASSERT_EQ(Do("calls = 0\n"
                 "elements.property(elements.LOOK_PT_A, 'Graphics', function(i, r, g, b)\n"
                 "  calls = calls + 1 return 1, 0x1, 255, 10, 20, 30 end)"),
              "");
    // Two renders of five particles would make ten calls without the cache. The leading 1 in the
    // results stores them after the first call.
    ren.RenderParticles();
    ren.RenderParticles();
    EXPECT_EQ(Number("calls"), 1);
    // The cache record keeps the order of the Lua results: index 0 is the cache flag, 3 is red and
    // 5 is blue, so the returned 1, 0x1, 255, 10, 20, 30 gives 1, 10 and 30 here.
    EXPECT_EQ(ren.GraphicsCache[PT_LOOK][0], 1);
    EXPECT_EQ(ren.GraphicsCache[PT_LOOK][3], 10);
    EXPECT_EQ(ren.GraphicsCache[PT_LOOK][5], 30);
    // Any change of the element's looks clears its record.
    for (const char *change : {"elements.property(elements.LOOK_PT_A, 'Colour', 0xFF0000)",
                               "lg.graphics_func(function() calls = calls + 1 return 1 end, elements.LOOK_PT_A)",
                               "elements.element(elements.LOOK_PT_A, {})", "elements.loadDefault(1)"})
    {
        // Nothing is rendered between the changes, so the flag is set by hand to give each one
        // something to clear. loadDefault(1) names another element, and an empty property table
        // sets nothing, yet both must clear this record too.
        ren.GraphicsCache[PT_LOOK][0] = 1;
        ASSERT_EQ(Do(change), "") << change;
        EXPECT_EQ(ren.GraphicsCache[PT_LOOK][0], 0) << change;
    }
    // The legacy nil clears the script function and keeps the element's own.
    ASSERT_EQ(Do("lg.graphics_func(nil, elements.LOOK_PT_A)"), "");
    EXPECT_EQ(Scripts().ScriptGraphicsFunctions[PT_LOOK], 0);
    EXPECT_NE(sim->elements[PT_LOOK].Graphics, nullptr);
}

// Calls the replacement function directly and inspects its output variables, with no drawing
// involved. Results are taken one by one, so an unusable value leaves its own variable alone and
// doesn't discard the others.
TEST_F(LuaElementsTest, GraphicsResultsOfAnyKindKeepTheDrawingSound)
{
    LuaElementScripts &scripts = lua->ElementFunctions();
    // Mode starts at 7 and red at 100, so those numbers mean "left unchanged". Red is clamped to
    // 0..255 (300 gives 255, -5 gives 0), numeric strings are converted, and NaN, huge numbers and
    // other types are ignored. The mode 4294967295 keeps its 32 bits and reads as -1.
    struct Case
    {
        const char *results;
        int cache, mode, red;
    } cases[] = {
        {"", 0, 7, 100},
        {"1, 0x20, 255, 300", 1, 0x20, 255},
        {"0, nil, nil, -5", 0, 7, 0},
        {"1e300, 1e300, -1e300, 0/0", 0, 7, 100},
        {"'2', '3', 255, '40'", 2, 3, 40},
        {"{}, {}, true, function() end", 0, 7, 100},
        {"1, 4294967295", 1, -1, 100},
    };
    Particle part{};
    part.type = PT_DUST;
    for (const Case &c : cases)
    {
        const std::string code =
            std::string("elements.property(elements.DEFAULT_PT_DUST, 'Graphics', function() return ") + c.results +
            " end)";
        ASSERT_EQ(Do(code.c_str()), "");
        // Declared inside the loop so that every case starts from the same values and not from the
        // previous result.
        int mode = 7, a = 255, r = 100, g = 100, b = 100, fa = 0, fr = 0, fg = 0, fb = 0;
        const int cache =
            scripts.ElementGraphicsReplacement(nullptr, &part, 0, 0, &mode, &a, &r, &g, &b, &fa, &fr, &fg, &fb, 0);
        EXPECT_EQ(cache, c.cache) << c.results;
        EXPECT_EQ(mode, c.mode) << c.results;
        EXPECT_EQ(r, c.red) << c.results;
    }
    // An error leaves the values and gives 0.
    ASSERT_EQ(Do("elements.property(elements.DEFAULT_PT_DUST, 'Graphics', function() error('bad look') end)"), "");
    int mode = 7, a = 255, r = 100, g = 100, b = 100, fa = 0, fr = 0, fg = 0, fb = 0;
    EXPECT_EQ(scripts.ElementGraphicsReplacement(nullptr, &part, 0, 0, &mode, &a, &r, &g, &b, &fa, &fr, &fg, &fb, 0), 0);
    EXPECT_EQ(r, 100);
    EXPECT_NE(LastLog().find(String("bad look")), String::npos);
    // Neither odd results nor the raised error may leave anything on the Lua stack. This function
    // runs during drawing, where leftovers would pile up quickly.
    EXPECT_EQ(lua_gettop(L), lua->legacyTableIndex);
}

// Covers both forms: with an id, one slot is reset; without one, all records are restored and the
// elements table itself is replaced by a new one.
TEST_F(LuaElementsTest, LoadDefaultPutsTheBuiltInRecordsBack)
{
    ASSERT_EQ(Do("elements.allocate('a', 'b')"), "");
    ASSERT_EQ(Do("elements.loadDefault(300)"), "");
    EXPECT_EQ(sim->elements[300].Enabled, 0);
    EXPECT_EQ(sim->elements[300].Identifier, "DEFAULT_INVALID");
    // A reset empty slot gets the identifier DEFAULT_INVALID, and that key then points to its id,
    // 300 in this case.
    EXPECT_EQ(Number("elements.DEFAULT_INVALID"), 300);
    ASSERT_EQ(Do("elements.property(elements.DEFAULT_PT_DUST, 'Name', 'GRIT')"), "");
    ASSERT_EQ(Do("f = function() end; elements.property(elements.DEFAULT_PT_DUST, 'Update', f)"), "");
    // Keeps the previous table in a global so the assertion below can show that a new table was
    // made and that elem was moved to it along with elements.
    ASSERT_EQ(Do("old = elements; elements.loadDefault()"), "");
    EXPECT_EQ(sim->elements[PT_DUST].Name, "DUST");
    EXPECT_EQ(sim->elements[255].Enabled, 0);
    EXPECT_TRUE(Do("assert(elements ~= old and elem == elements and elements.A_PT_B == nil)").empty());
    EXPECT_EQ(Number("elements.DEFAULT_PT_DUST"), PT_DUST);
    // Script functions stay registered.
    EXPECT_NE(Scripts().ScriptUpdateFunctions[PT_DUST], 0);
    EXPECT_NE(Do("elements.loadDefault(512)").find("Invalid element"), std::string::npos);
}

TEST_F(LuaElementsTest, TableHoldsConstantsAndIdentifierKeys)
{
    struct Case
    {
        const char *expression;
        // A double because Number returns one. The largest entry, 1048576, is held exactly, so
        // plain equality works.
        double value;
    } cases[] = {
        {"elem.SC_DECO", 15},           {"elem.FLAG_PHOTDECO", 8},     {"elem.ST_GAS", 0},
        {"elem.PROP_NOCTYPEDRAW", 1048576}, {"elem.TYPE_ENERGY", 16},  {"elem.SC_TOOL", 13},
        {"elem.DEFAULT_PT_DUST", PT_DUST}, {"elem.DEFAULT_PT_WATR", PT_WATR},
        {"elem.DEFAULT_PT_NONE", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Number(c.expression), c.value) << c.expression;
}

namespace
{
// The key's value in the elements table: its number, or -1 for anything else (nil included).
int KeyValue(lua_State *L, const std::string &key)
{
    lua_getglobal(L, "elements");
    lua_getfield(L, -1, key.c_str());
    // lua_type is used because lua_isnumber would also accept a string that reads as a number. The
    // -1 can't be mistaken for an id, whereas 0 is the value of DEFAULT_PT_NONE.
    const int value = lua_type(L, -1) == LUA_TNUMBER ? int(lua_tonumber(L, -1)) : -1;
    // Removes the value and the elements table beneath it, so repeated calls in the loops keep the
    // stack level.
    lua_pop(L, 2);
    return value;
}
}

TEST_F(LuaElementsTest, NameKeysNeverTakeAnotherElementsIdentifierKey)
{
    // GASEOUS is named GAS: its name key would be GAS's identifier key.
    ASSERT_EQ(sim->elements[PT_GASEOUS].Name, "GAS");
    // Works out the expected keys from the current element array, which lets the same check run on
    // the initial table and on the one loadDefault builds.
    auto check = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Number("elem.DEFAULT_PT_GAS"), PT_GAS);
        // The first map takes each enabled identifier to its id. The second counts how many
        // enabled elements would want the same name key.
        std::map<std::string, int> identifiers, names;
        for (int id = 0; id < PT_NUM; id++)
            if (sim->elements[id].Enabled)
            {
                identifiers[sim->elements[id].Identifier] = id;
                names["DEFAULT_PT_" + std::string(sim->elements[id].Name)]++;
            }
        for (const auto &[identifier, id] : identifiers)
            EXPECT_EQ(KeyValue(L, identifier), id) << identifier;
        // The name keys that spell no identifier are there, for the elements whose names are their own.
        int nameKeys = 0;
        for (int id = 0; id < PT_NUM; id++)
        {
            const std::string key = "DEFAULT_PT_" + std::string(sim->elements[id].Name);
            // Skips keys that spell an identifier, as GASEOUS would with DEFAULT_PT_GAS, and names
            // shared by several elements, where no single id can be expected.
            if (sim->elements[id].Enabled && !identifiers.count(key) && names[key] == 1)
            {
                EXPECT_EQ(KeyValue(L, key), id) << key;
                nameKeys++;
            }
        }
        // Without this, the loop would pass even if it had found no name key to compare.
        EXPECT_GT(nameKeys, 0);
    };
    check("at start");
    ASSERT_EQ(Do("elements.loadDefault()"), "");
    check("after loadDefault");

    // A freed slot still carries its identifier, which another element may have been given since:
    // resetting the slot takes no key but its own.
    ASSERT_EQ(Do("a = elements.allocate('g', 'a') b = elements.allocate('g', 'b') elements.free(b) elements.free(a) "
                 "moved = elements.allocate('g', 'b')"),
              "");
    // a took 255 and b took 254. With both freed, the highest free id is 255, so the new G_PT_B
    // lands there while slot 254 still carries the same identifier.
    ASSERT_EQ(Number("moved"), 255);
    ASSERT_EQ(sim->elements[254].Identifier, "G_PT_B");
    ASSERT_EQ(Do("elements.loadDefault(254)"), "");
    // Resetting 254 must see that the key now holds 255 and leave it in place, although the
    // identifier in that slot matches.
    EXPECT_EQ(KeyValue(L, "G_PT_B"), 255);
    EXPECT_EQ(KeyValue(L, "G_PT_A"), -1);
    // Renaming an element moves no key.
    ASSERT_EQ(Do("elements.property(elements.DEFAULT_PT_DUST, 'Name', 'GAS')"), "");
    ASSERT_EQ(Do("elements.property(moved, 'Name', 'WATR')"), "");
    EXPECT_EQ(Number("elem.DEFAULT_PT_GAS"), PT_GAS);
    EXPECT_EQ(Number("elem.DEFAULT_PT_WATR"), PT_WATR);
    EXPECT_EQ(Number("elem.DEFAULT_PT_DUST"), PT_DUST);
    // This element was renamed to WATR above. Freeing it may remove its identifier key G_PT_B, but
    // not DEFAULT_PT_WATR, which its new name would spell.
    ASSERT_EQ(Do("elements.free(moved)"), "");
    EXPECT_EQ(KeyValue(L, "G_PT_B"), -1);
    EXPECT_EQ(Number("elem.DEFAULT_PT_WATR"), PT_WATR);
}

TEST_F(LuaElementsTest, LegacyElementFunctionAndPropertyMaps)
{
    // Names are matched without regard to case. The function works both ways: a name gives the id,
    // and an id gives the name.
    EXPECT_EQ(Number("lg.element('dust')"), PT_DUST);
    EXPECT_EQ(Number("lg.element('DUST')"), PT_DUST);
    // A number, or a text that reads as one, names the element of that id, enabled or not.
    EXPECT_EQ(Do("assert(lg.element(elem.DEFAULT_PT_DUST) == 'DUST')"), "");
    EXPECT_EQ(Do("assert(lg.element(tostring(elem.DEFAULT_PT_DUST)) == 'DUST')"), "");
    // Slot 300 is unused but within range, so it yields its empty name, while 600 lies outside the
    // array and raises an error.
    EXPECT_EQ(Do("assert(lg.element(300) == '')"), "");
    EXPECT_NE(Do("lg.element(600)").find("Unrecognised element number '600'"), std::string::npos);
    EXPECT_NE(Do("lg.element(-1e300)").find("Unrecognised element number '"), std::string::npos);
    EXPECT_NE(Do("lg.element('nosuch')").find("Unrecognised element 'nosuch'"), std::string::npos);
    // The legacy maps translate old property names to the current ones. Transition names live in a
    // separate map, hence the absence of lowpressure here, and state is present although the
    // element table above gives nil for State.
    const auto &elements = LuaElements::LegacyElementProperties();
    const auto &transitions = LuaElements::LegacyTransitionProperties();
    EXPECT_EQ(elements.at("heat").name, "Temperature");
    EXPECT_EQ(elements.at("menu").name, "MenuVisible");
    EXPECT_EQ(elements.at("hconduct").name, "HeatConduct");
    EXPECT_EQ(elements.at("color").offset, elements.at("colour").offset);
    EXPECT_EQ(elements.count("state"), 1u);
    EXPECT_EQ(elements.count("photonreflectwavelengths"), 0u);
    EXPECT_EQ(elements.count("lowpressure"), 0u);
    EXPECT_EQ(transitions.size(), 8u);
    EXPECT_EQ(transitions.at("presHighType").name, "HighPressureTransition");
    EXPECT_EQ(transitions.at("tempLowValue").name, "LowTemperature");
}

// Wild arguments give a script error and change nothing (run under the sanitizer build too).
TEST_F(LuaElementsTest, HostileCallsRaiseErrorsAndChangeNothing)
{
    // Mixes wrong types, missing arguments and numbers that no int can hold. Converting NaN or
    // 1e300 to int is undefined in C++, so the range has to be checked on the double before any
    // cast.
    const char *calls[] = {
        "elements.free(1e300)",
        "elements.free(-1)",
        "elements.free(0/0)",
        "elements.free(-1e300)",
        "elements.free('1')",
        "elements.free()",
        "elements.element(512)",
        "elements.element(2^53)",
        "elements.element(1, 5)",
        "elements.element(0/0, {})",
        "elements.property(1e10, 'Name')",
        "elements.property(1, 5)",
        "elements.property(1, 'Weight', {})",
        "elements.property(1, 'Update', function() end, 'mode')",
        "elements.property(1, 'Identifier', 'X')",
        "elements.allocate(nil, 'x')",
        "elements.allocate('x', 5)",
        "elements.allocate('default', '')",
        "elements.loadDefault(-1)",
        "elements.loadDefault(1e100)",
        "elements.loadDefault('x')",
        "lg.element_func(function() end, 1e300)",
        "lg.element_func(function() end, -(2^62))",
        "lg.element_func(function() end, 0/0)",
        "lg.graphics_func(function() end, 2^31)",
        "lg.element(2^40)",
        "lg.element({})",
    };
    // A copy by value, so it keeps the state from before the calls for the comparisons below.
    const Element before = sim->elements[1];
    for (const char *call : calls)
        EXPECT_NE(Do(call), "") << call;
    EXPECT_EQ(sim->elements[1].Name, before.Name);
    EXPECT_EQ(sim->elements[1].Weight, before.Weight);
    // Looks at every slot and not only at element 1, since a badly converted id could have
    // registered a function under some other element.
    for (int t = 0; t < PT_NUM; t++)
    {
        EXPECT_EQ(Scripts().ScriptUpdateFunctions[t], 0) << t;
        EXPECT_EQ(Scripts().ScriptGraphicsFunctions[t], 0) << t;
    }
    EXPECT_EQ(lua_gettop(L), lua->legacyTableIndex);
}

TEST_F(LuaElementsTest, LegacyTableCarriesTheElementAndEventFunctions)
{
    // sbx's element functions are element scripting's own: the same mode mapping, the same records.
    struct Case
    {
        const char *call;
        int mode;
    } cases[] = {
        {"sbx.element_func(f, id)", 1},
        {"sbx.element_func(f, id, 1)", 2},
        {"sbx.element_func(f, id, 7)", 2},
        {"sbx.element_func(f, id, 2)", 3},
    };
    ASSERT_EQ(Do("id = elements.DEFAULT_PT_DUST; calls = 0; f = function() calls = calls + 1 end"), "");
    for (const Case &c : cases)
    {
        ASSERT_EQ(Do(c.call), "") << c.call;
        EXPECT_EQ(Scripts().ScriptUpdateModes[PT_DUST], c.mode) << c.call;
    }
    // The last case left the function registered with stored mode 3. It returns nothing and runs
    // once per particle, so four particles give four calls.
    Put(PT_DUST, 4);
    Pass();
    EXPECT_EQ(Number("calls"), 4);
    ASSERT_EQ(Do("sbx.element_func(nil, id)"), "");
    EXPECT_EQ(Scripts().ScriptUpdateFunctions[PT_DUST], 0);
    ASSERT_EQ(Do("sbx.graphics_func(function() return 1 end, id)"), "");
    EXPECT_NE(Scripts().ScriptGraphicsFunctions[PT_DUST], 0);
    ASSERT_EQ(Do("sbx.graphics_func(nil, id)"), "");
    EXPECT_EQ(Scripts().ScriptGraphicsFunctions[PT_DUST], 0);
    EXPECT_NE(Do("sbx.element_func(f, 0)").find("Invalid element"), std::string::npos);
    EXPECT_EQ(Do("assert(sbx.element(id) == 'DUST' and sbx.element('dust') == id)"), "");

    // The step list sbx fills is the one the frame's dispatch runs.
    ASSERT_EQ(Do("steps = 0; step = function() steps = steps + 1 end\n"
                 "sbx.register_step(step); sbx.register_step(step)"),
              "");
    lua->OnTick();
    // Registering the same function twice keeps two entries, and one tick runs both.
    EXPECT_EQ(Number("steps"), 2);
    EXPECT_EQ(Number("#debug.getregistry().stepfunctions"), 2);
    // One call removes both entries: the following tick leaves the count at 2.
    ASSERT_EQ(Do("sbx.unregister_step(step)"), "");
    lua->OnTick();
    EXPECT_EQ(Number("steps"), 2);
    // A key function returning false consumes the press.
    ASSERT_EQ(Do("sbx.register_keypress(function(ch, key, mod, ev) lastKey = {ch, key, mod, ev} return false end)"), "");
    EXPECT_FALSE(lua->OnKeyPress('a', 'a', false, true, false, false));
    // The character arrives as a string and the key as its number, 97 for 'a'. The single true
    // flag passed above becomes modifier value 1.
    EXPECT_EQ(Do("assert(lastKey[1] == 'a' and lastKey[2] == 97 and lastKey[3] == 1 and lastKey[4] == 1)"), "");
}

TEST_F(LuaElementsTest, PropertyChangedByAnUpdateFunctionActsInTheSamePass)
{
    // The first particle's script gives water a pressure transition that fires at once; the water after it
    // in the same pass takes it.
    ASSERT_EQ(Do("id = elements.allocate('mygroup', 'squeezer')\n"
                 "elements.property(id, 'Update', function()\n"
                 "  elements.property(elements.DEFAULT_PT_WATR, 'HighPressure', -1)\n"
                 "  elements.property(elements.DEFAULT_PT_WATR, 'HighPressureTransition', elements.DEFAULT_PT_WTRV) end)"),
              "");
    // The returned indices are asserted because the test depends on them: the pass goes through
    // particles by index, so the scripted one must be 0 and the water 1 for the change to arrive
    // in time.
    ASSERT_EQ(sim->CreatePart(-1, 100, 100, 255), 0);
    ASSERT_EQ(sim->CreatePart(-1, 200, 100, PT_WATR), 1);
    Pass();
    EXPECT_EQ(sim->parts[1].type, PT_WTRV);
    // Without a change the water stays water.
    ASSERT_EQ(Do("elements.loadDefault(elements.DEFAULT_PT_WATR)\n"
                 "elements.property(id, 'Update', function() end)"),
              "");
    // loadDefault has just undone both transition properties, and the new script body is empty, so
    // this water at index 2 has no reason to change.
    ASSERT_EQ(sim->CreatePart(-1, 250, 100, PT_WATR), 2);
    Pass();
    EXPECT_EQ(sim->parts[2].type, PT_WATR);
}
