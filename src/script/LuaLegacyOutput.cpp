// The legacy table's drawing, dialogs, output, script downloads, screenshots, recording and window
// settings.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "client/Client.h"
#include "client/Http.h"
#include "core/ImageWriters.h"
#include "game/controller/GameController.h"
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "script/LuaLegacyFunctions.h"
#include "script/LuaScriptHelpers.h"
#include "script/LuaScriptInterface.h"
#include "ui/ConfirmPrompt.h"
#include "ui/Engine.h"
#include "ui/ErrorMessage.h"
#include "ui/InformationMessage.h"
#include "ui/TextPrompt.h"

namespace
{
// Lua-callable functions that take their arguments from the stack by position, act on the drawing
// surface, the dialogs, the engine settings or the client's files, and return the number of
// results they pushed. Calls that draw read coordinates and colour first, then ask the running
// context for its surface; without one they draw nothing and raise no error. A script download
// passes through a question, the fetch, an optional overwrite question, the write and an optional
// run, in that order, and a refusal ends it quietly. Screenshots and recording also start from the
// context, and report a missing source through their results.
constexpr int ScreenWidth = 629;
constexpr int ScreenHeight = 424;
// Where getscript fetches from unless the preferences name another host.
constexpr const char *DefaultScriptHost = "scripts.sablix.example";

// An omitted component counts as 255, so a call without colour arguments draws in opaque white.
// Values outside the byte range are clamped, not wrapped: 300 becomes 255 and -5 becomes 0.
int Colour(lua_State *L, int index)
{
    return std::clamp(LuaLegacy::OptInt(L, index, 255), 0, 255);
}

struct Rgba
{
    int r, g, b, a;
};

// Takes four consecutive arguments from `first` on, in the order red, green, blue, alpha. Each
// caller passes the index right after its own geometry: 3 for a pixel, 4 for text, 5 for
// rectangles and lines.
Rgba ReadColour(lua_State *L, int first)
{
    return {Colour(L, first), Colour(L, first + 1), Colour(L, first + 2), Colour(L, first + 3)};
}

bool OnScreen(int x, int y)
{
    // The cast folds the test for negatives into the upper bound: -1 turns into 4294967295 and
    // fails. The last column that passes is 628.
    return unsigned(x) < unsigned(ScreenWidth) && unsigned(y) < unsigned(ScreenHeight);
}

// May be null, so callers test the result before drawing.
Graphics *Surface(lua_State *L)
{
    return LuaLegacy::Context(L).Surface();
}

String OptText(lua_State *L, int index, const char *fallback)
{
    return LuaScript::OptString(L, index, String(fallback));
}
}

int LuaLegacy::Drawtext(lua_State *L)
{
    const int x = OptInt(L, 1, 0), y = OptInt(L, 2, 0);
    const String text = OptText(L, 3, "");
    const Rgba c = ReadColour(L, 4);
    // Checked before the surface is asked for, so a bad position is an error even when there is
    // nothing to draw on.
    if (!OnScreen(x, y))
        return luaL_error(L, "Screen coordinates out of range (%d,%d)", x, y);
    if (Graphics *g = Surface(L))
        g->DrawText(x, y, text, c.r, c.g, c.b, c.a);
    return 0;
}

int LuaLegacy::Drawpixel(lua_State *L)
{
    const int x = OptInt(L, 1, 0), y = OptInt(L, 2, 0);
    const Rgba c = ReadColour(L, 3);
    if (!OnScreen(x, y))
        return luaL_error(L, "Screen coordinates out of range (%d,%d)", x, y);
    if (Graphics *g = Surface(L))
        g->DrawPixel(x, y, c.r, c.g, c.b, c.a);
    return 0;
}

int LuaLegacy::Drawrect(lua_State *L)
{
    const int x = OptInt(L, 1, 0), y = OptInt(L, 2, 0), w = OptInt(L, 3, 10), h = OptInt(L, 4, 10);
    const Rgba c = ReadColour(L, 5);
    if (!OnScreen(x, y))
        return luaL_error(L, "Screen coordinates out of range (%d,%d)", x, y);
    // The size passed on is one more than the script gave, cut at the right and bottom edges: x =
    // 10 with w = 5 passes 6, while x = 620 with w = 20 passes 9, not 21. The sum is made in 64
    // bits because w + 1 would overflow for the largest int.
    if (Graphics *g = Surface(L))
        g->DrawRect(x, y, int(std::min((long long)w + 1, (long long)ScreenWidth - x)),
            int(std::min((long long)h + 1, (long long)ScreenHeight - y)), c.r, c.g, c.b, c.a);
    return 0;
}

int LuaLegacy::Fillrect(lua_State *L)
{
    const int x = OptInt(L, 1, 0), y = OptInt(L, 2, 0), w = OptInt(L, 3, 10), h = OptInt(L, 4, 10);
    const Rgba c = ReadColour(L, 5);
    // The fill starts one pixel in and is one smaller than the given size, which leaves the border
    // free: x = 10, w = 5 fills from 11 with width 4. The range check applies to this shifted
    // corner, so x = -1 is accepted and x = 628 is not. 64 bits keep x + 1 from overflowing.
    const long long left = (long long)x + 1, top = (long long)y + 1;
    if (left < 0 || left >= ScreenWidth || top < 0 || top >= ScreenHeight)
        return luaL_error(L, "Screen coordinates out of range (%d,%d)", int(left), int(top));
    if (Graphics *g = Surface(L))
        g->FillRect(int(left), int(top), int(std::min((long long)w - 1, (long long)ScreenWidth - 1 - x)),
            int(std::min((long long)h - 1, (long long)ScreenHeight - 1 - y)), c.r, c.g, c.b, c.a);
    return 0;
}

int LuaLegacy::Drawline(lua_State *L)
{
    const int x1 = OptInt(L, 1, 0), y1 = OptInt(L, 2, 0), x2 = OptInt(L, 3, 10), y2 = OptInt(L, 4, 10);
    const Rgba c = ReadColour(L, 5);
    if (Graphics *g = Surface(L))
        g->DrawLine(x1, y1, x2, y2, c.r, c.g, c.b, c.a);
    return 0;
}

int LuaLegacy::Textwidth(lua_State *L)
{
    LuaScript::PushInt(L, Graphics::TextWidth(OptText(L, 1, "")));
    return 1;
}

int LuaLegacy::Log(lua_State *L)
{
    String text;
    // Taken before the loop, since each conversion puts its text on top of the arguments.
    const int n = lua_gettop(L);
    for (int i = 1; i <= n; i++)
    {
        LuaValueToText(L, i);
        size_t size = 0;
        const char *piece = lua_tolstring(L, -1, &size);
        if (i > 1)
            text += U", ";
        // Copied before the pop, after which the collector may free the Lua string. The explicit
        // size keeps zero bytes inside a value.
        text += ByteString(piece ? piece : "", piece ? size : 0).FromUtf8(true);
        lua_pop(L, 1);
    }
    Context(L).ConsoleOutput(text);
    return 0;
}

int LuaLegacy::Input(lua_State *L)
{
    const String title = OptText(L, 1, "Title"), message = OptText(L, 2, "Enter some text:");
    const String text = OptText(L, 3, ""), placeholder = OptText(L, 4, "");
    LuaScript::PushString(L, TextPrompt::Blocking(title, message, text, placeholder, false));
    return 1;
}

int LuaLegacy::MessageBox(lua_State *L)
{
    const String title = OptText(L, 1, "Title"), message = OptText(L, 2, "Message");
    const bool large = lua_toboolean(L, 3);
    InformationMessage::Show(title, message, large);
    return 0;
}

int LuaLegacy::Confirm(lua_State *L)
{
    const String title = OptText(L, 1, "Title"), message = OptText(L, 2, "Message");
    const String button = OptText(L, 3, "Confirm");
    lua_pushboolean(L, ConfirmPrompt::Blocking(title, message, button));
    return 1;
}

// Raises no Lua error despite its name: it shows the dialog, and the script carries on after the
// call.
int LuaLegacy::ThrowError(lua_State *L)
{
    ErrorMessage::Blocking("Error", OptText(L, 1, "Error text"));
    return 0;
}

int LuaLegacy::Setfpscap(lua_State *L)
{
    ui::Engine &engine = ui::Engine::Instance();
    // Without arguments this is a getter, and the cast drops any fraction of the limit. An
    // explicit nil counts as an argument and goes to the integer check instead.
    if (lua_gettop(L) == 0)
    {
        lua_pushinteger(L, lua_Integer(engine.GetFpsLimit()));
        return 1;
    }
    const int cap = LuaScript::CheckInt(L, 1);
    if (cap < 2)
        return luaL_error(L, "fps cap too small");
    engine.SetFpsLimit(float(cap));
    return 0;
}

int LuaLegacy::Setwindowsize(lua_State *L)
{
    const int scale = OptInt(L, 1, 1), fullscreen = OptInt(L, 2, 0);
    ui::Engine &engine = ui::Engine::Instance();
    // A scale outside 1 to 10 falls back to 1 instead of the nearest bound, so 11 gives 1. Calling
    // with no arguments therefore sets scale 1 and leaves fullscreen.
    engine.SetScale(scale >= 1 && scale <= 10 ? scale : 1);
    engine.SetFullscreen(fullscreen == 1);
    return 0;
}

ByteString LuaLegacy::ScriptAddress(int id)
{
    const ByteString host = Client::Instance().GetPrefByteString("Script.Host", DefaultScriptHost);
    return "http://" + host + "/scripts/main.lua?get=" + ByteString(std::to_string(id));
}

int LuaLegacy::Getscript(lua_State *L)
{
    const int id = LuaScript::CheckInt(L, 1);
    size_t nameSize = 0;
    const char *fileName = luaL_checklstring(L, 2, &nameSize);
    const ByteString file(fileName, nameSize);
    const int run = OptInt(L, 3, 0), ask = OptInt(L, 4, 1);
    // Built once, so the address shown in the question is the one fetched, even if the preference
    // changes while the dialog is open.
    const ByteString address = ScriptAddress(id);

    // Downloaded code is never stored or run without the user's word, whatever the script asked for.
    const String question = address.FromUtf8(true) + "\n\nScript ID " + ByteString(std::to_string(id)).WidenToString() +
                            ", saved as " + file.FromUtf8(true) + (run ? String(", then run") : String());
    if (!ConfirmPrompt::Blocking("Do you want to install script?", question, "Install"))
        return 0;

    int status = 0, length = 0;
    // The reply is a C allocation; the deleter frees it on the early returns too.
    std::unique_ptr<char, decltype(&std::free)> reply(HttpSimpleGet(address.c_str(), &status, &length), &std::free);
    // Tested before the status, so an error status with an empty body is reported as missing data.
    if (!reply || length <= 0)
        return luaL_error(L, "Server did not return data");
    if (status != 200)
        return luaL_error(L, "%s", HttpStatusText(status));
    const ByteString body(reply.get(), size_t(length));
    reply.reset();
    // The server's refusal arrives as an ordinary body with status 200; only an exact match of the
    // whole text counts.
    if (body == "Invalid script ID\r\n")
        return luaL_error(L, "Invalid Script ID");

    // A zero `ask` skips just this overwrite question, not the install question above.
    if (ask && Client::Instance().FileExists(file) &&
        !ConfirmPrompt::Blocking("File already exists, overwrite?", file.FromUtf8(true), "Overwrite"))
        return 0;

    // The text up to its first zero byte is the script.
    const ByteString script = body.substr(0, body.find('\0'));
    // Replaced whole or not at all: a failed download never leaves half a script to run at the next start.
    if (Client::Instance().WriteFile(std::vector<char>(script.begin(), script.end()), file))
        return luaL_error(L, "Unable to write to file");

    if (run)
    {
        // What was written, from memory: the file could be changed under us between writing and loading.
        const int top = lua_gettop(L);
        // The "@" marks the chunk name as a file name, so Lua's messages name the file. A load or
        // run error leaves its message on the stack, where the settop below drops it; the caller
        // gets no results either way.
        if (!luaL_loadbuffer(L, script.data(), script.size(), ("@" + file).c_str()))
            lua_pcall(L, 0, 0, 0);
        lua_settop(L, top);
    }
    return 0;
}

int LuaLegacy::Screenshot(lua_State *L)
{
    const int whole = OptInt(L, 1, 0), format = OptInt(L, 2, 0);
    LuaScriptInterface &context = Context(L);
    std::unique_ptr<ImageBuffer> picture;
    if (whole)
    {
        if (Graphics *g = context.Surface())
            picture = g->CaptureFrame();
    }
    else if (Renderer *ren = context.Ren())
        picture = ren->CaptureSimulationArea();
    if (!picture)
    {
        lua_pushnil(L);
        lua_pushliteral(L, "Nothing to capture");
        return 2;
    }
    // Any format other than 1 or 2 means PNG. The encoder choice below repeats these tests and
    // must stay in step with them.
    const char *extension = format == 1 ? ".bmp" : (format == 2 ? ".ppm" : ".png");
    const ByteVector data = format == 1 ? EncodeBMP(*picture) : (format == 2 ? EncodePPM(*picture) : EncodePNG(*picture));

    // The first number not taken by a picture of this or an earlier run.
    Client &client = Client::Instance();
    char name[64];
    for (int number = 0;; number++)
    {
        bool taken = false;
        // A number is taken if it exists with any of the extensions: with screenshot_000000.bmp
        // present, a PNG becomes screenshot_000001.png.
        for (const char *any : {".png", ".bmp", ".ppm"})
        {
            std::snprintf(name, sizeof name, "screenshot_%06d%s", number, any);
            taken = taken || client.FileExists(name);
        }
        if (!taken)
        {
            // The probe left the last extension tried in `name`, so it is built again with the
            // chosen one.
            std::snprintf(name, sizeof name, "screenshot_%06d%s", number, extension);
            break;
        }
    }
    // WriteFile answers true when the write failed.
    if (data.empty() || client.WriteFile(data, name))
    {
        lua_pushnil(L);
        lua_pushfstring(L, "Could not write %s", name);
        return 2;
    }
    lua_pushstring(L, name);
    return 1;
}

int LuaLegacy::Record(lua_State *L)
{
    const int n = lua_gettop(L);
    // The flag is the last argument. The count is tested first because 0 is no valid stack index.
    if (n == 0 || !lua_isboolean(L, n))
        return luaL_typerror(L, 1, lua_typename(L, LUA_TBOOLEAN));
    const bool on = lua_toboolean(L, n);
    GameController *controller = Context(L).Controller();
    // Without a controller the script gets 0.
    LuaScript::PushInt(L, controller ? controller->Record(on) : 0);
    return 1;
}
