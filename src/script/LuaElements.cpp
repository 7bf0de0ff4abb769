/*
 * Lets Lua scripts define elements, change their properties and replace their update and graphics
 * functions. The `elements` functions edit the simulation's element records and keep the
 * identifier keys of the script table in step, then refresh what depends on the records. Script
 * functions are kept as registry references in arrays indexed by element type. The simulation and
 * the renderer reach them through ElementUpdateReplacement and ElementGraphicsReplacement, which
 * call them protected, and a function that was stopped or ran out of memory is removed. Legacy
 * names and property keys are mapped onto the same records.
 */
#include "script/LuaElements.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "game/model/GameModel.h"
#include "rendering/Renderer.h"
#include "script/LuaApis.h"
#include "script/LuaMemoryLimit.h"
#include "script/LuaScriptHelpers.h"
#include "script/LuaScriptInterface.h"
#include "script/LuaTimeLimit.h"
#include "sim/Element.h"
#include "sim/Simulation.h"

// Attaches to the renderer at once but not to the simulation, which is given this object only
// while some element has an update function.
LuaElementScripts::LuaElementScripts(LuaScriptInterface &owner, Simulation *field, Renderer *renderer) :
    host(owner), sim(field), ren(renderer)
{
    if (ren)
        ren->Scripts = this;
}

// Clears only the pointers that still lead here, so an object that has since taken this one's
// place stays attached.
LuaElementScripts::~LuaElementScripts()
{
    if (sim && sim->scripts == this)
        sim->scripts = nullptr;
    if (ren && ren->Scripts == this)
        ren->Scripts = nullptr;
}

// Stores the update function of one element; a reference of 0 means none. An id out of range is
// ignored.
void LuaElementScripts::SetUpdate(int type, int reference, int mode)
{
    if (type < 0 || type >= PT_NUM)
        return;
    ScriptUpdateFunctions[type] = reference;
    // Ties the mode to the function, so that a mode other than none always has a function to call.
    ScriptUpdateModes[type] = reference ? mode : ScriptUpdateNone;
    if (!sim)
        return;
    // Looks for any element left with a function. With two set and one cleared the simulation
    // stays attached; clearing the second detaches it, and it has no script hook to consult.
    bool any = false;
    for (int t = 0; t < PT_NUM && !any; t++)
        any = ScriptUpdateModes[t] != ScriptUpdateNone;
    sim->scripts = any ? this : nullptr;
}

// The cached look came from the previous function, so it is dropped together with it.
void LuaElementScripts::SetGraphics(int type, int reference)
{
    if (type < 0 || type >= PT_NUM)
        return;
    ScriptGraphicsFunctions[type] = reference;
    ClearGraphicsCache(type);
}

// A negative type clears the cache of every element, which loadDefault relies on when it passes
// -1.
void LuaElementScripts::ClearGraphicsCache(int type)
{
    if (!ren)
        return;
    for (int t = 0; t < PT_NUM; t++)
        if (type < 0 || t == type)
            ren->GraphicsCache[t][0] = 0;
}

// Expects the error value of a failed call on top of the stack, logs it and pops it. True tells
// the caller to remove the function; an ordinary error gives false and the function stays.
bool LuaElementScripts::Failed()
{
    lua_State *L = host.State();
    const String text = LuaErrorText(L);
    host.Log(CommandInterface::ScriptLogError, text);
    lua_pop(L, 1);
    // A function past the memory cap would fail again for every particle: it goes, as a stopped one.
    const bool outOfMemory = text == String(LuaMemoryLimit::ErrorText);
    // Without a stop, only the memory error costs the function its place.
    if (!LuaTimeLimit::TakeStopped())
        return outOfMemory;
    // The next particle would otherwise be stopped at once, and every one after it: the user stopped the
    // function, so it goes, and the next script gets its full time.
    LuaTimeLimit::Stamp();
    return true;
}

// Calls the element's update function with the particle index, its position and the two neighbour
// counts. Returns 0 when there is no function or it failed, and 1 only when it returned true.
int LuaElementScripts::ElementUpdateReplacement(Simulation *field, int i, int x, int y, int emptyNeighbours,
                                                int otherNeighbours)
{
    const int type = field->parts[i].type;
    if (type < 0 || type >= PT_NUM || !ScriptUpdateFunctions[type])
        return 0;
    lua_State *L = host.State();
    // Discards a stop left by an earlier script, so that Failed judges this call alone.
    LuaTimeLimit::TakeStopped();
    lua_rawgeti(L, LUA_REGISTRYINDEX, ScriptUpdateFunctions[type]);
    for (int value : {i, x, y, emptyNeighbours, otherNeighbours})
        lua_pushinteger(L, value);
    if (lua_pcall(L, 5, 1, 0))
    {
        // Removing the last update function also detaches this object from the simulation.
        if (Failed())
            SetUpdate(type, 0, ScriptUpdateNone);
        return 0;
    }
    // Only the boolean true counts: a function returning 1, or nothing at all (which arrives as
    // nil), gives 0.
    const int ended = lua_isboolean(L, -1) && lua_toboolean(L, -1);
    lua_pop(L, 1);
    return ended;
}

namespace
{
// A result of a graphics function: a number's low 32 bits (integers cross as signed 32-bit values), or
// the current value for anything else.
int ResultInt(lua_State *L, int index, int current)
{
    // True for a string that reads as a number as well, which is then converted like one.
    if (!lua_isnumber(L, index))
        return current;
    const double value = lua_tonumber(L, index);
    // The limit lies just below 2^63, so the conversion to a 64-bit integer is defined. Written as
    // a negated "less than", the test also turns away NaN.
    if (!(std::fabs(value) < 9.2e18))
        return current;
    // The steps through unsigned types keep the low 32 bits: 4294967295 becomes 0xFFFFFFFF and so
    // -1, while -1 stays -1.
    return int(int32_t(uint32_t(uint64_t(int64_t(value)))));
}
}

// Calls the graphics function with the particle index and its red, green and blue, and takes up to
// ten results. The output values are left untouched when there is no function or it fails.
int LuaElementScripts::ElementGraphicsReplacement(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode,
                                                  int *colA, int *colR, int *colG, int *colB, int *fireA, int *fireR,
                                                  int *fireG, int *fireB, int i)
{
    const int type = cpart->type;
    if (type < 0 || type >= PT_NUM || !ScriptGraphicsFunctions[type])
        return 0;
    lua_State *L = host.State();
    LuaTimeLimit::TakeStopped();
    lua_rawgeti(L, LUA_REGISTRYINDEX, ScriptGraphicsFunctions[type]);
    for (int value : {i, *colR, *colG, *colB})
        lua_pushinteger(L, value);
    // Lua pads missing results with nil, so there are always ten slots to read and the values a
    // script left out keep their current settings.
    if (lua_pcall(L, 4, 10, 0))
    {
        if (Failed())
            SetGraphics(type, 0);
        return 0;
    }
    // Results are counted from the top: -10 is the cache answer, -9 the pixel mode, and -8 to -1
    // the eight channels. An omitted cache answer counts as 0.
    const int cache = ResultInt(L, -10, 0);
    *pixelMode = ResultInt(L, -9, *pixelMode);
    // Colours and alphas are bytes; the renderer's blending would overflow on a script's wild number.
    int *channels[] = {colA, colR, colG, colB, fireA, fireR, fireG, fireB};
    // k = 0 reads slot -8 into colA and k = 7 reads slot -1 into fireB, so the array's order must
    // match the order of the script's results.
    for (int k = 0; k < 8; k++)
    {
        // A script's 300 is stored as 255 and its -5 as 0. A channel the script left out passes
        // through the same limits.
        const int value = ResultInt(L, -8 + k, *channels[k]);
        *channels[k] = value < 0 ? 0 : value > 255 ? 255 : value;
    }
    lua_pop(L, 10);
    // The first result goes back to the caller as it is, without the byte limits.
    return cache;
}

namespace
{
LuaScriptInterface &Host(lua_State *L)
{
    return *LuaScriptInterface::FromState(L);
}

// luaL_error does not return, so the reference is never made from a null pointer.
Simulation &Sim(lua_State *L)
{
    Simulation *sim = Host(L).Sim();
    if (!sim)
        luaL_error(L, "No simulation");
    return *sim;
}

// The element's record, as a field of the element property table addresses it.
void *FieldOf(Element &element, const FieldInfo &field)
{
    // The offset is in bytes from the start of the record, hence the char pointer. The field's
    // type then tells PushFieldValue and ReadFieldValue what lies there.
    return reinterpret_cast<char *>(&element) + field.offset;
}

// Built on first use and unchanged afterwards, so the pointers FindProperty returns stay valid.
const std::vector<FieldInfo> &Properties()
{
    static const std::vector<FieldInfo> table = Element::PropertyTable();
    return table;
}

// Names match exactly, upper and lower case included; null means the table has no such field.
const FieldInfo *FindProperty(const char *name)
{
    for (const FieldInfo &field : Properties())
        if (field.name == name)
            return &field;
    return nullptr;
}

// A number argument naming an element id of 0..511 (enabled, when asked).
int CheckElement(lua_State *L, int index, bool enabled)
{
    // Only a real number passes: a numeric string such as "5" is refused.
    luaL_checktype(L, index, LUA_TNUMBER);
    const double value = lua_tonumber(L, index);
    // The range is tested on the double, before the conversion, so NaN and huge values end as -1.
    // Fractions are cut: 5.9 names element 5, and 511.5 still names 511.
    const int id = value >= 0 && value < PT_NUM ? int(value) : -1;
    if (id < 0 || (enabled && !Sim(L).elements[id].Enabled))
        luaL_error(L, "Invalid element");
    return id;
}

// Scripts name elements by the identifier keys of the `elements` table, so a key is only ever taken
// away by the element it names: a freed or reset slot may still carry the identifier that another,
// enabled element has since been given.
void SetIdentifierKey(lua_State *L, const ByteString &identifier, int id)
{
    // The global is looked up each time because a script may have replaced or removed it; without
    // a table there the key is skipped.
    lua_getglobal(L, "elements");
    if (lua_istable(L, -1))
    {
        lua_pushinteger(L, id);
        lua_setfield(L, -2, identifier.c_str());
    }
    lua_pop(L, 1);
}

// Removes the key only if it still holds this id. If slot 200 was freed and slot 201 then took the
// same identifier, resetting 200 finds 201 under the key and leaves it.
void RemoveIdentifierKey(lua_State *L, const ByteString &identifier, int id)
{
    lua_getglobal(L, "elements");
    if (lua_istable(L, -1))
    {
        lua_getfield(L, -1, identifier.c_str());
        const bool own = lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) == id;
        lua_pop(L, 1);
        if (own)
        {
            lua_pushnil(L);
            lua_setfield(L, -2, identifier.c_str());
        }
    }
    lua_pop(L, 1);
}

// What follows a change of an element's properties: menus, movement rules and its cached look.
void Rebuilt(lua_State *L, int id)
{
    // An id of -1 stands for all elements when the cached looks are cleared. The menus are rebuilt
    // only where there is a game model.
    LuaScriptInterface &host = Host(L);
    if (host.Model())
        host.Model()->BuildMenus();
    Sim(L).BuildCanMoveTable();
    Sim(L).ElementRecordsChanged();
    host.ElementFunctions().ClearGraphicsCache(id);
}

// Changes only the letters a to z, so the result does not depend on the locale and other bytes
// pass through.
ByteString Upper(ByteString text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// Makes a new element from a group and a name and returns its id, or -1 when no slot is free.
// "mygroup" and "gold" give the identifier MYGROUP_PT_GOLD.
int Allocate(lua_State *L)
{
    luaL_checktype(L, 1, LUA_TSTRING);
    luaL_checktype(L, 2, LUA_TSTRING);
    const ByteString group = Upper(lua_tostring(L, 1)), name = Upper(lua_tostring(L, 2));
    // Tested after the change to upper case, so every spelling of the group is refused. Free
    // relies on that prefix to recognise default elements.
    if (group == "DEFAULT")
        return luaL_error(L, "You cannot create elements in the 'default' group.");
    // Both parts are in upper case by now, so names differing only in case collide in the test
    // below.
    const ByteString identifier = group + "_PT_" + name;
    Simulation &sim = Sim(L);
    // Only enabled elements count, so the identifier of a freed element can be used again.
    for (int t = 0; t < PT_NUM; t++)
        if (sim.elements[t].Enabled && sim.elements[t].Identifier == identifier)
            return luaL_error(L, "Element identifier already in use");
    // Ids that fit in a byte first; the built-in records' slots (retired ones included) are never given
    // out, so old saves keep meaning what they meant.
    const int builtIn = int(BuildElementTable().size());
    // Doubles as the "not found" mark that ends both searches.
    int id = -1;
    for (int t = 255; t >= builtIn && id < 0; t--)
        if (!sim.elements[t].Enabled)
            id = t;
    // Runs only if the first search found nothing, from 511 down to 256.
    for (int t = PT_NUM - 1; t > 255 && id < 0; t--)
        if (!sim.elements[t].Enabled)
            id = t;
    if (id >= 0)
    {
        // A fresh record, so nothing of the slot's former element shows through.
        sim.elements[id] = Element();
        sim.elements[id].Enabled = 1;
        sim.elements[id].Identifier = identifier;
        sim.ElementRecordsChanged();
        SetIdentifierKey(L, identifier, id);
    }
    lua_pushinteger(L, id);
    return 1;
}

// Disables the element and takes its key away. The record itself stays in the slot until allocate
// or loadDefault overwrites it.
int Free(lua_State *L)
{
    const int id = CheckElement(L, 1, true);
    Element &element = Sim(L).elements[id];
    // rfind limited to position 0 is a prefix test: it matches only an identifier that begins with
    // DEFAULT.
    if (element.Identifier.rfind("DEFAULT", 0) == 0)
        return luaL_error(L, "Cannot free default elements");
    element.Enabled = 0;
    Sim(L).ElementRecordsChanged();
    RemoveIdentifierKey(L, element.Identifier, id);
    return 0;
}

// "Update" or "Graphics" given a value at `index`: a function becomes the element's script function,
// false removes both the script's and the element's own; anything else is ignored.
void SetFunction(lua_State *L, int id, bool update, int index, int mode)
{
    // `index` must be counted from the bottom of the stack, and the value there stays in place,
    // because the callers pop it themselves.
    LuaElementScripts &scripts = Host(L).ElementFunctions();
    if (lua_isfunction(L, index))
    {
        // luaL_ref pops what it stores, so a copy is pushed first.
        lua_pushvalue(L, index);
        const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
        if (update)
            scripts.SetUpdate(id, reference, mode);
        else
            scripts.SetGraphics(id, reference);
    }
    else if (lua_isboolean(L, index) && !lua_toboolean(L, index))
    {
        // With both functions gone the element has no update at all. Its own one returns when
        // loadDefault puts the built-in record back.
        if (update)
        {
            scripts.SetUpdate(id, 0, ScriptUpdateNone);
            Sim(L).elements[id].Update = nullptr;
        }
        else
        {
            scripts.SetGraphics(id, 0);
            Sim(L).elements[id].Graphics = nullptr;
        }
    }
}

// With one argument returns the element's properties as a new table; with a second, a table,
// writes the properties found in it.
int ElementTable(lua_State *L)
{
    const int id = CheckElement(L, 1, true);
    Element &element = Sim(L).elements[id];
    if (lua_gettop(L) < 2)
    {
        lua_newtable(L);
        for (const FieldInfo &field : Properties())
        {
            // Fields marked as removed have no value to show, so the returned table leaves them
            // out.
            if (field.type == FieldTypeRemoved)
                continue;
            PushFieldValue(L, field.type, FieldOf(element, field));
            lua_setfield(L, -2, field.name.c_str());
        }
        // The identifier is added by hand, from the record's own string.
        LuaScript::PushString(L, element.Identifier);
        lua_setfield(L, -2, "Identifier");
        return 1;
    }
    luaL_checktype(L, 2, LUA_TTABLE);
    for (const FieldInfo &field : Properties())
    {
        // Keys missing from the table read as nil and leave their property unchanged, so a script
        // can pass just the few it wants to set.
        lua_getfield(L, 2, field.name.c_str());
        if (!lua_isnil(L, -1))
            ReadFieldValue(L, field.type, FieldOf(element, field), lua_gettop(L));
        lua_pop(L, 1);
    }
    // This value and the next stay on the stack while each is used through lua_gettop, and are
    // popped together. A missing key gives nil, which SetFunction ignores.
    lua_getfield(L, 2, "Update");
    SetFunction(L, id, true, lua_gettop(L), ScriptUpdateAfter);
    lua_getfield(L, 2, "Graphics");
    SetFunction(L, id, false, lua_gettop(L), 0);
    lua_pop(L, 2);
    // Once for the whole table, as rebuilding after each field would repeat the work.
    Rebuilt(L, id);
    return 0;
}

// Reads or writes one property, chosen by the number of arguments: an explicit nil as the third
// counts as a write, though it changes no value.
int Property(lua_State *L)
{
    const int id = CheckElement(L, 1, true);
    luaL_checktype(L, 2, LUA_TSTRING);
    // Points into Lua's own string, which stays valid while the argument remains at index 2.
    const char *name = lua_tostring(L, 2);
    Element &element = Sim(L).elements[id];
    const FieldInfo *field = FindProperty(name);
    const ByteString key = name;
    if (lua_gettop(L) < 3)
    {
        if (field)
        {
            PushFieldValue(L, field->type, FieldOf(element, *field));
            return 1;
        }
        if (key == "Identifier")
        {
            LuaScript::PushString(L, element.Identifier);
            return 1;
        }
        return luaL_error(L, "Invalid element property");
    }
    // The property table is consulted first; Update and Graphics are handled apart because they
    // take functions.
    if (field)
    {
        if (!lua_isnil(L, 3))
            ReadFieldValue(L, field->type, FieldOf(element, *field), 3);
        Rebuilt(L, id);
    }
    else if (key == "Update")
    {
        int mode = ScriptUpdateAfter;
        if (lua_gettop(L) >= 4)
        {
            luaL_checktype(L, 4, LUA_TNUMBER);
            const double given = lua_tonumber(L, 4);
            // 2 runs the script before the element's own update and 1 in its place; any other
            // number, like no number, means after it.
            mode = given == 2 ? ScriptUpdateBefore : given == 1 ? ScriptUpdateReplace : ScriptUpdateAfter;
        }
        SetFunction(L, id, true, 3, mode);
    }
    else if (key == "Graphics")
    {
        SetFunction(L, id, false, 3, 0);
        Host(L).ElementFunctions().ClearGraphicsCache(id);
    }
    else
        return luaL_error(L, "Invalid element property");
    return 0;
}

// Puts the built-in record of the id back (a default, disabled record beyond the built-in ones).
void LoadDefaultSlot(lua_State *L, const std::vector<Element> &builtIn, int id)
{
    // `element` refers to the live slot, so the old key must be removed before the assignment
    // overwrites the identifier that names it.
    Element &element = Sim(L).elements[id];
    RemoveIdentifierKey(L, element.Identifier, id);
    element = id < int(builtIn.size()) ? builtIn[size_t(id)] : Element();
    SetIdentifierKey(L, element.Identifier, id);
}

// Restores one element when given an id, or all of them along with the script table itself when
// called without arguments.
int LoadDefault(lua_State *L)
{
    // Built once per call and shared by all the slots restored below.
    const std::vector<Element> builtIn = BuildElementTable();
    if (lua_gettop(L) >= 1)
    {
        luaL_checktype(L, 1, LUA_TNUMBER);
        // Disabled elements are accepted, since restoring a freed one is a purpose of this call.
        const int id = CheckElement(L, 1, false);
        LoadDefaultSlot(L, builtIn, id);
    }
    else
    {
        for (int id = 0; id < PT_NUM; id++)
            LoadDefaultSlot(L, builtIn, id);
        // luaL_register would reuse a table found in package.loaded or under the global name.
        // Clearing both makes Open start an empty one, without the keys that scripts added.
        lua_pushnil(L);
        lua_setglobal(L, "elements");
        lua_pushnil(L);
        lua_setglobal(L, "elem");
        lua_getglobal(L, "package");
        lua_getfield(L, -1, "loaded");
        lua_pushnil(L);
        lua_setfield(L, -2, "elements");
        lua_pop(L, 2);
        LuaElements::Open(L);
        // Open leaves the new table on the stack, and it is not a result of this function.
        lua_pop(L, 1);
    }
    Rebuilt(L, -1);
    return 0;
}

// sbx.element: the name of an element number, or the number of an element name.
int LegacyElement(lua_State *L)
{
    // Numeric strings pass this test too, so "5" is looked up as an id and not as a name.
    if (lua_isnumber(L, 1))
    {
        const lua_Integer id = luaL_optinteger(L, 1, 1);
        // lua_Integer may be wider than the int that %d takes, so the id is limited for the
        // message: 3000000000 is shown as 2147483647.
        if (id < 0 || id >= PT_NUM)
            return luaL_error(L, "Unrecognised element number '%d'", int(std::clamp<lua_Integer>(id, INT32_MIN, INT32_MAX)));
        LuaScript::PushString(L, Sim(L).elements[id].Name);
        return 1;
    }
    luaL_checktype(L, 1, LUA_TSTRING);
    const int id = Sim(L).ParticleTypeByName(lua_tostring(L, 1));
    if (id < 0)
        return luaL_error(L, "Unrecognised element '%s'", lua_tostring(L, 1));
    lua_pushinteger(L, id);
    return 1;
}

// The id of sbx.element_func and sbx.graphics_func: 1..511.
int LegacyId(lua_State *L)
{
    // The default of 0 lies outside the accepted range, so leaving the id out raises the error.
    const lua_Integer id = luaL_optinteger(L, 2, 0);
    if (id < 1 || id >= PT_NUM)
        luaL_error(L, "Invalid element");
    return int(id);
}

// Takes the function first, then the id and an optional mode; nil in place of the function removes
// the script's update.
int LegacyElementFunc(lua_State *L)
{
    LuaElementScripts &scripts = Host(L).ElementFunctions();
    if (lua_isfunction(L, 1))
    {
        // The id is checked before the function is stored, so a bad id leaves no reference behind
        // in the registry.
        const int id = LegacyId(L);
        const lua_Integer given = luaL_optinteger(L, 3, 0);
        lua_pushvalue(L, 1);
        // Unlike in `property`, an unlisted number means replace: a 3 replaces the update here but
        // runs after it there.
        const int mode = given == 0 ? ScriptUpdateAfter : given == 2 ? ScriptUpdateBefore : ScriptUpdateReplace;
        scripts.SetUpdate(id, luaL_ref(L, LUA_REGISTRYINDEX), mode);
    }
    else if (lua_isnil(L, 1))
        scripts.SetUpdate(LegacyId(L), 0, ScriptUpdateNone);
    else
        return luaL_error(L, "Not a function");
    return 0;
}

// Follows the same pattern for graphics. SetGraphics drops the cached look, so no further refresh
// is needed.
int LegacyGraphicsFunc(lua_State *L)
{
    LuaElementScripts &scripts = Host(L).ElementFunctions();
    if (lua_isfunction(L, 1))
    {
        const int id = LegacyId(L);
        lua_pushvalue(L, 1);
        scripts.SetGraphics(id, luaL_ref(L, LUA_REGISTRYINDEX));
    }
    else if (lua_isnil(L, 1))
        scripts.SetGraphics(LegacyId(L), 0);
    else
        return luaL_error(L, "Not a function");
    return 0;
}
}

// Fills the `elements` table and leaves it on the stack for the caller to use or pop. Without a
// simulation it stops after the functions and constants.
void LuaElements::Open(lua_State *L)
{
    static const luaL_Reg functions[] = {
        {"allocate", Allocate}, {"element", ElementTable}, {"property", Property},
        {"free", Free},         {"loadDefault", LoadDefault}, {nullptr, nullptr},
    };
    luaL_register(L, "elements", functions);
    // Both global names refer to one table, so a key set through either is seen through the other.
    lua_pushvalue(L, -1);
    lua_setglobal(L, "elem");
    // Some names share a value, such as FLAG_MOVABLE and FLAG_PHOTDECO, so a script cannot tell
    // them apart by number.
    static const LuaScript::Constant constants[] = {
        {"TYPE_PART", TYPE_PART},
        {"TYPE_LIQUID", TYPE_LIQUID},
        {"TYPE_SOLID", TYPE_SOLID},
        {"TYPE_GAS", TYPE_GAS},
        {"TYPE_ENERGY", TYPE_ENERGY},
        {"PROP_CONDUCTS", PROP_CONDUCTS},
        {"PROP_BLACK", PROP_BLACK},
        {"PROP_NEUTPENETRATE", PROP_NEUTPENETRATE},
        {"PROP_NEUTABSORB", PROP_NEUTABSORB},
        {"PROP_NEUTPASS", PROP_NEUTPASS},
        {"PROP_DEADLY", PROP_DEADLY},
        {"PROP_HOT_GLOW", PROP_HOT_GLOW},
        {"PROP_LIFE", PROP_LIFE},
        {"PROP_RADIOACTIVE", PROP_RADIOACTIVE},
        {"PROP_LIFE_DEC", PROP_LIFE_DEC},
        {"PROP_LIFE_KILL", PROP_LIFE_KILL},
        {"PROP_LIFE_KILL_DEC", PROP_LIFE_KILL_DEC},
        {"PROP_SPARKSETTLE", PROP_SPARKSETTLE},
        {"PROP_NOAMBHEAT", PROP_NOAMBHEAT},
        {"PROP_DRAWONCTYPE", PROP_DRAWONCTYPE},
        {"PROP_NOCTYPEDRAW", PROP_NOCTYPEDRAW},
        {"FLAG_STAGNANT", 1},
        {"FLAG_SKIPMOVE", 2},
        {"FLAG_MOVABLE", 8},
        {"FLAG_PHOTDECO", 8},
        {"ST_NONE", 0},
        {"ST_SOLID", 0},
        {"ST_LIQUID", 0},
        {"ST_GAS", 0},
        {"SC_WALL", 0},
        {"SC_ELEC", 1},
        {"SC_POWERED", 2},
        {"SC_SENSOR", 3},
        {"SC_FORCE", 4},
        {"SC_EXPLOSIVE", 5},
        {"SC_GAS", 6},
        {"SC_LIQUID", 7},
        {"SC_ZOZUVES", 8},
        {"SC_SOLIDS", 9},
        {"SC_NUCLEAR", 10},
        {"SC_SPECIAL", 11},
        {"SC_LIFE", 12},
        {"SC_TOOL", 13},
        {"SC_DECO", 15},
    };
    LuaScript::SetConstants(L, constants, sizeof constants / sizeof constants[0]);
    Simulation *sim = Host(L).Sim();
    if (!sim)
        return;
    // Older scripts name elements "DEFAULT_PT_" + name, but a name may spell another element's
    // identifier (GASEOUS is named GAS): that key stays the other element's.
    std::set<ByteString> identifiers;
    // All identifiers are gathered before any alias is made, because an alias may clash with an
    // element that has a higher id.
    for (const Element &element : sim->elements)
        if (element.Enabled)
            identifiers.insert(element.Identifier);
    for (int id = 0; id < PT_NUM; id++)
    {
        const Element &element = sim->elements[id];
        if (!element.Enabled)
            continue;
        lua_pushinteger(L, id);
        lua_setfield(L, -2, element.Identifier.c_str());
        const ByteString alias = ByteString("DEFAULT_PT_") + element.Name;
        // Also skips an alias equal to the element's own identifier, whose key has just been set.
        if (!identifiers.count(alias))
        {
            lua_pushinteger(L, id);
            lua_setfield(L, -2, alias.c_str());
        }
    }
}

// Ends with a null entry, as Lua's registration lists do.
const luaL_Reg LuaElements::LegacyFunctions[] = {
    {"element", LegacyElement},
    {"element_func", LegacyElementFunc},
    {"graphics_func", LegacyGraphicsFunc},
    {nullptr, nullptr},
};

namespace
{
// Sorts the property table once into two maps from legacy keys to fields: transitions apart,
// everything else under `elements`.
struct LegacyMaps
{
    std::map<ByteString, FieldInfo> elements, transitions;
    LegacyMaps()
    {
        const std::map<ByteString, ByteString> renamed = {
            {"MenuVisible", "menu"}, {"Temperature", "heat"}, {"HeatConduct", "hconduct"}};
        const std::map<ByteString, ByteString> transitionKeys = {
            {"LowPressure", "presLowValue"},
            {"LowPressureTransition", "presLowType"},
            {"HighPressure", "presHighValue"},
            {"HighPressureTransition", "presHighType"},
            {"LowTemperature", "tempLowValue"},
            {"LowTemperatureTransition", "tempLowType"},
            {"HighTemperature", "tempHighValue"},
            {"HighTemperatureTransition", "tempHighType"},
        };
        for (const FieldInfo &field : Properties())
        {
            if (field.name == "PhotonReflectWavelengths")
                continue;
            // Transition names are tried first, then the renamed ones, and the rest go in lower
            // case. LowPressure lands in `transitions` as presLowValue, and HeatConduct in
            // `elements` as hconduct.
            if (auto found = transitionKeys.find(field.name); found != transitionKeys.end())
                transitions[found->second] = field;
            else if (auto other = renamed.find(field.name); other != renamed.end())
                elements[other->second] = field;
            else
            {
                ByteString lower = field.name;
                for (char &c : lower)
                    if (c >= 'A' && c <= 'Z')
                        c = char(c - 'A' + 'a');
                elements[lower] = field;
            }
        }
    }
};

// Built at the first request and kept for the rest of the program, so the references handed out
// below stay valid.
const LegacyMaps &Maps()
{
    static const LegacyMaps maps;
    return maps;
}
}

// The values are the same field descriptions that `property` uses, so both ways of access reach
// the same bytes of a record.
const std::map<ByteString, FieldInfo> &LuaElements::LegacyElementProperties()
{
    return Maps().elements;
}

const std::map<ByteString, FieldInfo> &LuaElements::LegacyTransitionProperties()
{
    return Maps().transitions;
}
