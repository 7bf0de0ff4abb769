#pragma once
// The legacy table's functions, shared by its files: particles, cell maps and game state in
// LuaLegacy.cpp; drawing, dialogs, output, downloads, screenshots and the window in LuaLegacyOutput.cpp.
#include <lua.hpp>

#include "core/String.h"
#include "script/LuaScriptHelpers.h"

class LuaScriptInterface;

namespace LuaLegacy
{
// The context of the running state (never null while a script runs).
LuaScriptInterface &Context(lua_State *L);
using LuaScript::OptInt;

int Drawtext(lua_State *L);
int Drawpixel(lua_State *L);
int Drawrect(lua_State *L);
int Fillrect(lua_State *L);
int Drawline(lua_State *L);
int Textwidth(lua_State *L);
int Log(lua_State *L);
int Input(lua_State *L);
int MessageBox(lua_State *L);
int Confirm(lua_State *L);
int ThrowError(lua_State *L);
int Setfpscap(lua_State *L);
int Getscript(lua_State *L);
int Setwindowsize(lua_State *L);
int Screenshot(lua_State *L);
int Record(lua_State *L);

// The address that getscript fetches from: the script host setting ("Script.Host", a host and an
// optional port), "/scripts/main.lua?get=" and the id.
ByteString ScriptAddress(int id);
}
