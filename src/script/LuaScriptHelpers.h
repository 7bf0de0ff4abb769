#pragma once
// What every script API binding shares: registering a table under its long and short names, the
// conversions of texts and of record fields, and the text of script errors and values.
#include <lua.hpp>

#include <exception>

#include "core/String.h"

class LuaScriptInterface;

namespace LuaScript
{
// Registers the functions as a new global table `name`, binds the same table to `alias` (when not
// null) and leaves the table on the stack.
void RegisterTable(lua_State *L, const char *name, const char *alias, const luaL_Reg *functions);
// Sets integer constants on the table at the stack's top.
struct Constant
{
    const char *name;
    long long value;
};
void SetConstants(lua_State *L, const Constant *constants, size_t count);

// Integers cross as signed 32-bit values: a value with the top bit set reads back negative.
void PushInt(lua_State *L, long long value);
// A required integer argument, as the standard check reads it, kept to its low 32 bits.
int CheckInt(lua_State *L, int index);
// The engine's own conversions, kept to 32 bits. The engine truncates a fraction toward zero (2.7 gives
// 2, -2.7 gives -2). ToInt never raises (a non-number gives 0); OptInt gives the fallback for none or
// nil and raises the standard argument error for a value that is neither a number nor a numeric text.
int ToInt(lua_State *L, int index);
int OptInt(lua_State *L, int index, int fallback);

// Texts from scripts are decoded from UTF-8 leniently; texts to scripts are encoded as UTF-8.
String CheckString(lua_State *L, int index);
String OptString(lua_State *L, int index, const String &fallback);
void PushString(lua_State *L, const String &text);
void PushString(lua_State *L, const ByteString &bytes);

// Raises a script error with the text (the position of the calling script line in front, as luaL_error
// does).
[[noreturn]] void Raise(lua_State *L, const String &text);

// A C++ exception must not cross a script frame: it becomes a script error with its message. The
// engine's own errors are no std::exception and pass through untouched.
template <lua_CFunction F> int Protected(lua_State *L)
{
    String message;
    try
    {
        return F(L);
    }
    catch (const std::exception &error)
    {
        message = ByteString(error.what()).FromUtf8(true);
    }
    Raise(L, message);
}
}

// The text of the value on the stack's top (left there for the caller to remove).
String LuaErrorText(lua_State *L);
// Pushes the text form of the value at `index`; returns 1.
int LuaValueToText(lua_State *L, int index);
// The generic getter and setter of record fields, keyed by FieldType code.
void PushFieldValue(lua_State *L, int fieldType, void *field);
void ReadFieldValue(lua_State *L, int fieldType, void *field, int index);
