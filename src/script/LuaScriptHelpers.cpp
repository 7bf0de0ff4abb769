/*
 * Moves values between the script stack and the program: integers are wrapped to 32 bits, and
 * texts travel with an explicit length, so zero bytes inside them survive. The check functions
 * raise a script error on a bad argument, so control may not return to their caller. LuaErrorText
 * builds on LuaValueToText, and the two record field functions mirror each other by switching on
 * the same type codes and reusing the integer and text conversions.
 */
#include "script/LuaScriptHelpers.h"

#include <cstdint>
#include <cstring>

#include "records/Particle.h"

namespace LuaScript
{
void RegisterTable(lua_State *L, const char *name, const char *alias, const luaL_Reg *functions)
{
    lua_newtable(L);
    // With a null name luaL_register fills the table on the stack's top instead of creating a
    // global module.
    luaL_register(L, nullptr, functions);
    // lua_setglobal pops what it stores, so a copy is pushed for each name and the table itself
    // remains for the caller.
    lua_pushvalue(L, -1);
    lua_setglobal(L, name);
    if (alias)
    {
        lua_pushvalue(L, -1);
        lua_setglobal(L, alias);
    }
}

void SetConstants(lua_State *L, const Constant *constants, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        PushInt(L, constants[i].value);
        lua_setfield(L, -2, constants[i].name);
    }
}

void PushInt(lua_State *L, long long value)
{
    // The unsigned steps wrap the value to its low 32 bits: 4294967295 becomes -1, and 4294967301
    // becomes 5.
    lua_pushinteger(L, lua_Integer(int32_t(uint32_t(uint64_t(value)))));
}

int CheckInt(lua_State *L, int index)
{
    return int32_t(uint32_t(uint64_t(luaL_checkinteger(L, index))));
}

int ToInt(lua_State *L, int index)
{
    return int32_t(uint32_t(uint64_t(lua_tointeger(L, index))));
}

int OptInt(lua_State *L, int index, int fallback)
{
    return int32_t(uint32_t(uint64_t(luaL_optinteger(L, index, fallback))));
}

String CheckString(lua_State *L, int index)
{
    size_t size = 0;
    const char *text = luaL_checklstring(L, index, &size);
    return ByteString(text, size).FromUtf8(true);
}

String OptString(lua_State *L, int index, const String &fallback)
{
    // Only a missing argument or nil takes the fallback; a table or boolean still raises the error
    // of CheckString.
    if (lua_isnoneornil(L, index))
        return fallback;
    return CheckString(L, index);
}

void PushString(lua_State *L, const String &text)
{
    PushString(L, text.ToUtf8());
}

void PushString(lua_State *L, const ByteString &bytes)
{
    lua_pushlstring(L, bytes.data(), bytes.size());
}

void Raise(lua_State *L, const String &text)
{
    // Level 1 is the function that called the running C function. Its position and the text are
    // joined into a message such as "autorun.lua:3: text".
    luaL_where(L, 1);
    PushString(L, text);
    lua_concat(L, 2);
    lua_error(L);
    std::terminate(); // lua_error does not return
}
}

String LuaErrorText(lua_State *L)
{
    // Works on a pushed copy, which alone is popped below, so the original value stays in place.
    // An error object that is a table gives its type name and address.
    LuaValueToText(L, -1);
    size_t size = 0;
    const char *text = lua_tolstring(L, -1, &size);
    // The characters belong to the copy on the stack, so they are taken over before it is popped.
    String result = text ? ByteString(text, size).FromUtf8(true) : String();
    lua_pop(L, 1);
    return result;
}

// Pushes exactly one new text whatever the type. A __tostring metamethod is not consulted, so no
// script code runs here.
int LuaValueToText(lua_State *L, int index)
{
    luaL_checkany(L, index);
    switch (lua_type(L, index))
    {
    case LUA_TNIL:
        lua_pushliteral(L, "nil");
        break;
    case LUA_TBOOLEAN:
        lua_pushstring(L, lua_toboolean(L, index) ? "true" : "false");
        break;
    case LUA_TNUMBER:
    case LUA_TSTRING:
        lua_pushvalue(L, index);
        // lua_tolstring converts the copy in place, never the caller's value.
        lua_tolstring(L, -1, nullptr);
        break;
    default:
        lua_pushfstring(L, "%s: %p", luaL_typename(L, index), lua_topointer(L, index));
        break;
    }
    return 1;
}

void PushFieldValue(lua_State *L, int fieldType, void *field)
{
    switch (fieldType)
    {
    case FieldTypeElement:
    case FieldTypeColour:
    case FieldTypeInt:
    case FieldTypeUInt:
    {
        // Copies the four bytes whatever the field's declared type. An unsigned field holding
        // 3000000000 therefore reads as -1294967296, and ReadFieldValue restores the same bits.
        int32_t value;
        std::memcpy(&value, field, sizeof value);
        lua_pushinteger(L, value);
        break;
    }
    case FieldTypeFloat:
        lua_pushnumber(L, *static_cast<float *>(field));
        break;
    case FieldTypeByteString:
        LuaScript::PushString(L, *static_cast<ByteString *>(field));
        break;
    case FieldTypeString:
        LuaScript::PushString(L, *static_cast<String *>(field));
        break;
    case 7:
        lua_pushinteger(L, *static_cast<int8_t *>(field));
        break;
    case FieldTypeUChar:
        lua_pushinteger(L, *static_cast<uint8_t *>(field));
        break;
    case FieldTypeRemoved:
        lua_pushnil(L);
        break;
    // An unlisted code pushes nothing, so a caller can count on a value only for the types above.
    default:
        break;
    }
}

void ReadFieldValue(lua_State *L, int fieldType, void *field, int index)
{
    switch (fieldType)
    {
    case FieldTypeElement:
    case FieldTypeColour:
    case FieldTypeInt:
    case FieldTypeUInt:
    {
        // The check comes before the write, so a bad argument raises its error with the field
        // unchanged.
        const int32_t value = LuaScript::CheckInt(L, index);
        std::memcpy(field, &value, sizeof value);
        break;
    }
    case FieldTypeFloat:
        *static_cast<float *>(field) = float(luaL_checknumber(L, index));
        break;
    case FieldTypeByteString:
    {
        size_t size = 0;
        const char *text = luaL_checklstring(L, index, &size);
        *static_cast<ByteString *>(field) = ByteString(text, size);
        break;
    }
    case FieldTypeString:
        *static_cast<String *>(field) = LuaScript::CheckString(L, index);
        break;
    // Only the low 8 bits are kept, with no range check: 200 is stored as -56 here, while the
    // unsigned case below keeps 200 and turns 300 into 44.
    case 7:
        *static_cast<int8_t *>(field) = int8_t(uint8_t(luaL_checkinteger(L, index)));
        break;
    case FieldTypeUChar:
        *static_cast<uint8_t *>(field) = uint8_t(luaL_checkinteger(L, index));
        break;
    // FieldTypeRemoved also lands here: it reads as nil, and a write to it is ignored without
    // checking the value.
    default:
        break;
    }
}
