// The platform table: the build's constants, the executable, restarting, links and the clipboard.
#include "core/Platform.h"
#include "script/LuaApis.h"
#include "script/LuaScriptHelpers.h"
#include "ui/Clipboard.h"

namespace
{
int platform(lua_State *L)
{
    lua_pushliteral(L, "LIN32");
    return 1;
}

int build(lua_State *L)
{
    lua_pushliteral(L, "SSE2");
    return 1;
}

int releaseType(lua_State *L)
{
    lua_pushliteral(L, "R");
    return 1;
}

int exeName(lua_State *L)
{
    // An empty name is the failure signal here, so a script gets an error instead of an empty
    // text.
    const ByteString name = Platform::ExecutableName();
    if (name.empty())
        return luaL_error(L, "Error, could not get executable name");
    LuaScript::PushString(L, name);
    return 1;
}

int restart(lua_State *)
{
    // There is no return statement, so the function depends on Platform::Restart not coming back
    // to the script.
    Platform::Restart();
}

// The opener is started without a shell; a text beginning with "-" would reach it as an option.
int openLink(lua_State *L)
{
    size_t size = 0;
    const char *text = luaL_checklstring(L, 1, &size);
    const ByteString link(text, size);
    if (!link.empty() && link[0] == '-')
        return luaL_error(L, "Invalid link");
    // The result is the reason for a failure, and an empty one means success. An empty link passes
    // the check above and is left for OpenLink to judge.
    const ByteString problem = Platform::OpenLink(link);
    if (!problem.empty())
        return luaL_error(L, "Could not open the link: %s", problem.c_str());
    return 0;
}

int clipboardCopy(lua_State *L)
{
    // Hands the clipboard's text to the script; clipboardPaste goes the other way and replaces the
    // clipboard with the script's text.
    LuaScript::PushString(L, ui::PasteFromClipboard());
    return 1;
}

int clipboardPaste(lua_State *L)
{
    // Stricter than luaL_checklstring, which would also accept a number and convert it. After this
    // check lua_tolstring cannot give null.
    luaL_checktype(L, 1, LUA_TSTRING);
    size_t size = 0;
    const char *text = lua_tolstring(L, 1, &size);
    ui::CopyToClipboard(ByteString(text, size));
    return 0;
}

const luaL_Reg functions[] = {
    { "platform", platform },
    { "build", build },
    { "releaseType", releaseType },
    { "exeName", exeName },
    { "restart", restart },
    { "openLink", openLink },
    { "clipboardCopy", clipboardCopy },
    { "clipboardPaste", clipboardPaste },
    { nullptr, nullptr },
};
}

namespace LuaPlatform
{
void Open(lua_State *L)
{
    LuaScript::RegisterTable(L, "platform", "plat", functions);
}
}
