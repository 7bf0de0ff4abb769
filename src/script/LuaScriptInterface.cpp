#include "script/LuaScriptInterface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <stdexcept>

#include "client/Client.h"
#include "game/GameModel.h"
#include "game/Brush.h"
#include "game/GameController.h"
#include "game/Tool.h"
#include "script/LuaApis.h"
#include "script/LuaElements.h"
#include "script/LuaEvents.h"
#include "script/LuaScriptHelpers.h"
#include "script/SBXScriptInterface.h"
#include "script/SyntaxColouring.h"
#include "script/LuaTimeLimit.h"
#include "sim/Simulation.h"
#include "ui/Engine.h"

extern "C" int luaopen_socket_core(lua_State *L);
// LuaSocket's support module, kept in the program (written by the build from the installed package).
extern const char *const luaSocketSupportModule;

namespace
{
LuaScriptInterface *current = nullptr;

int LuaPanicHandler(lua_State *L)
{
    const char *text = lua_tostring(L, -1);
    throw std::runtime_error(ByteString("Unprotected lua panic: ") + (text ? text : "(error object is not a string)"));
}
}

namespace
{
const char *const toolKeys[] = {"selectedl", "selectedr", "selecteda", "selectedreplace"};

int ToolKey(const char *key)
{
    for (int k = 0; k < 4; k++)
        if (!std::strcmp(key, toolKeys[k]))
            return k;
    return -1;
}

LuaScriptInterface &UpvalueHost(lua_State *L)
{
    return *static_cast<LuaScriptInterface *>(lua_touserdata(L, lua_upvalueindex(1)));
}

// A brush radius or index from a script, kept inside int.
int ClampedInteger(lua_State *L, int index)
{
    return int(std::clamp<lua_Integer>(luaL_checkinteger(L, index), INT32_MIN, INT32_MAX));
}

// sbx's tool and brush keys, which are never stored in the table.
int LegacyTableIndex(lua_State *L)
{
    const char *key = luaL_checklstring(L, 2, nullptr);
    LuaScriptInterface &host = UpvalueHost(L);
    Brush *brush = host.Model()->GetBrush();
    if (const int tool = ToolKey(key); tool >= 0)
        LuaScript::PushString(L, host.selectedTools[size_t(tool)]);
    else if (!std::strcmp(key, "brushx"))
        lua_pushnumber(L, brush ? brush->GetRadius().x : 0);
    else if (!std::strcmp(key, "brushy"))
        lua_pushnumber(L, brush ? brush->GetRadius().y : 0);
    else if (!std::strcmp(key, "brushID"))
        lua_pushnumber(L, host.Model()->GetBrushID());
    else
    {
        lua_pushvalue(L, 2);
        lua_rawget(L, 1);
    }
    return 1;
}

int LegacyTableNewIndex(lua_State *L)
{
    const char *key = luaL_checklstring(L, 2, nullptr);
    LuaScriptInterface &host = UpvalueHost(L);
    GameModel *model = host.Model();
    if (const int selection = ToolKey(key); selection >= 0)
    {
        const char *identifier = luaL_checklstring(L, 3, nullptr);
        Tool *tool = model->GetToolFromIdentifier(identifier);
        if (!tool)
            return luaL_error(L, "Invalid tool identifier: %s", identifier);
        if (host.Controller())
            host.Controller()->SetActiveTool(selection, tool);
        else
            model->SetActiveTool(selection, tool);
        return 0;
    }
    const bool horizontal = !std::strcmp(key, "brushx"), vertical = !std::strcmp(key, "brushy");
    if (horizontal || vertical)
    {
        const int value = ClampedInteger(L, 3);
        Brush *brush = model->GetBrush();
        if (!brush)
            return 0;
        BrushPoint radius = brush->GetRadius();
        (horizontal ? radius.x : radius.y) = value;
        if (host.Controller())
            host.Controller()->SetBrushSize(ui::Point(radius.x, radius.y));
        else
            brush->SetRadius(radius);
        return 0;
    }
    if (!std::strcmp(key, "brushID"))
    {
        model->SetBrushID(unsigned(uint64_t(luaL_checkinteger(L, 3))));
        return 0;
    }
    lua_settop(L, 3);
    lua_rawset(L, 1);
    return 0;
}

// What the host adds to the legacy table: the mouse position, the version and the keys above.
void InitLegacyTable(lua_State *L, int table)
{
    lua_pushinteger(L, 0);
    lua_setfield(L, table, "mousex");
    lua_pushinteger(L, 0);
    lua_setfield(L, table, "mousey");
    lua_newtable(L);
    const std::pair<const char *, int> version[] = {{"major", 93}, {"minor", 3}, {"build", 340}, {"snapshot", 1}, {"modid", 5}};
    for (const auto &[name, value] : version)
    {
        lua_pushinteger(L, value);
        lua_setfield(L, -2, name);
    }
    lua_setfield(L, table, "version");
    lua_newtable(L);
    LuaScriptInterface *host = LuaScriptInterface::FromState(L);
    lua_pushlightuserdata(L, host);
    lua_pushcclosure(L, LegacyTableIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_pushlightuserdata(L, host);
    lua_pushcclosure(L, LegacyTableNewIndex, 1);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, table);
}
}

LuaScriptInterface::LuaScriptInterface(GameController *controller, GameModel *model) : CommandInterface(controller, model)
{
    current = this;
    legacyInterpreter = std::make_unique<SBXScriptInterface>(controller, model);
    sim = model->GetSimulation();
    ren = model->GetRenderer();
    surface = ui::Engine::Instance().Surface();

    L = luaL_newstate();
    if (!L)
        throw std::runtime_error("Could not create the script state");
    lua_atpanic(L, LuaPanicHandler);
    elementScripts = std::make_unique<LuaElementScripts>(*this, sim, ren);
    luaL_openlibs(L);
    // LuaJIT has the bit library built in and luaL_openlibs opened it.
    // The support module requires the native one as "socket.core".
    luaopen_socket_core(L);
    const int native = lua_gettop(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaded");
    lua_pushvalue(L, native);
    lua_setfield(L, -2, "socket.core");
    lua_settop(L, 0);
    if (luaL_loadbuffer(L, luaSocketSupportModule, std::strlen(luaSocketSupportModule), "@builtin socket.lua"))
        lua_error(L);
    lua_call(L, 0, 0);

    lua_pushlightuserdata(L, this);
    lua_setfield(L, LUA_REGISTRYINDEX, "Luacon_ci");

    const lua_CFunction openers[] = {
        [](lua_State *S) { return LuaSimulation::Open(S), 0; },
        [](lua_State *S) { return LuaInterface::Open(S), 0; },
        [](lua_State *S) { return LuaRenderer::Open(S), 0; },
        [](lua_State *S) { return LuaElements::Open(S), 0; },
        [](lua_State *S) { return LuaGraphics::Open(S), 0; },
        [](lua_State *S) { return LuaFileSystem::Open(S), 0; },
        [](lua_State *S) { return LuaPlatform::Open(S), 0; },
    };
    for (lua_CFunction open : openers)
    {
        // Each opener starts on an empty stack and leaves nothing behind.
        open(L);
        lua_settop(L, 0);
    }
    LuaLegacy::Open(L);
    legacyTableIndex = lua_gettop(L);
    if (legacyTableIndex > 0 && lua_istable(L, legacyTableIndex))
        InitLegacyTable(L, legacyTableIndex);
    LuaTimeLimit::Install(L);
    LuaTimeLimit::Stamp();
}

LuaScriptInterface::~LuaScriptInterface()
{
    // Finalizers run by lua_close may still reach the context.
    LuaTimeLimit::Uninstall(L);
    lua_close(L);
    L = nullptr;
    legacyInterpreter.reset();
    elementScripts.reset();
    if (current == this)
        current = nullptr;
}

LuaScriptInterface *LuaScriptInterface::Current()
{
    return current;
}

LuaScriptInterface *LuaScriptInterface::FromState(lua_State *L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, "Luacon_ci");
    auto *self = static_cast<LuaScriptInterface *>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return self;
}

void LuaScriptInterface::Init()
{
    if (!Client::Instance().FileExists("autorun.lua"))
        return;
    if (luaL_loadfile(L, "autorun.lua") || lua_pcall(L, 0, 0, 0))
    {
        Log(ScriptLogError, LuaErrorText(L));
        lua_pop(L, 1);
    }
    else
        Log(ScriptLogStatus, "Loaded autorun.lua");
}

void LuaScriptInterface::SetWindow(ui::Window *value)
{
    window = value;
}

int LuaScriptInterface::Command(String command)
{
    if (!command.empty() && command[0] == '!')
    {
        lastError = String();
        if (!legacyInterpreter)
        {
            lastError = "No interpreter";
            return -1;
        }
        const int status = legacyInterpreter->Command(command.substr(1));
        lastError = legacyInterpreter->GetLastError();
        return status;
    }
    const int level = lua_gettop(L);
    lastError = String();
    consoleCommandRunning = true;
    if (!pendingCommand.empty())
        pendingCommand += U"\n";
    pendingCommand += command;
    LuaTimeLimit::Stamp();
    const ByteString withReturn = (String("return ") + pendingCommand).ToUtf8();
    luaL_loadbuffer(L, withReturn.data(), withReturn.size(), "@console");
    if (!lua_isfunction(L, -1))
    {
        lua_pop(L, 1);
        const ByteString plain = pendingCommand.ToUtf8();
        luaL_loadbuffer(L, plain.data(), plain.size(), "@console");
    }
    int status = -1;
    if (!lua_isfunction(L, -1))
    {
        lastError = LuaErrorText(L);
        if (lastError.find(String("near '<eof>'")) != String::npos)
            lastError = "...";
        else
            pendingCommand = String();
    }
    else
    {
        pendingCommand = String();
        status = lua_pcall(L, 0, LUA_MULTRET, 0);
        LuaTimeLimit::TakeStopped();
        if (status)
            lastError = LuaErrorText(L);
        else
        {
            String joined;
            for (int index = level + 1; index <= lua_gettop(L); index++)
            {
                LuaValueToText(L, index);
                size_t size = 0;
                const char *text = luaL_optlstring(L, -1, "", &size);
                const String piece = ByteString(text, size).FromUtf8(true);
                lua_pop(L, 1);
                if (!joined.empty())
                    joined += U", ";
                joined += piece;
            }
            if (!joined.empty())
                lastError = lastError.empty() ? joined : lastError + String("; ") + joined;
        }
    }
    lua_settop(L, level);
    consoleCommandRunning = false;
    return status;
}

void LuaScriptInterface::ConsoleOutput(const String &text)
{
    if (consoleCommandRunning)
        lastError = lastError.empty() ? text : lastError + String("; ") + text;
    else
        Log(ScriptLogOutput, text);
}

String LuaScriptInterface::FormatCommand(String command)
{
    if (!command.empty() && command[0] == '!')
        return String("!") + legacyInterpreter->FormatCommand(command.substr(1));
    return LuaSyntaxHighlight(command);
}

bool LuaScriptInterface::OnActiveToolChanged(int selection, Tool *tool)
{
    if (selection >= 0 && selection < int(selectedTools.size()))
        selectedTools[size_t(selection)] = tool ? tool->GetIdentifier() : ByteString();
    return true;
}

bool LuaScriptInterface::OnMouseMove(int x, int y, int, int)
{
    mouseX = x;
    mouseY = y;
    return true;
}

namespace
{
// Scripts number the buttons 1 left, 2 middle, 4 right.
int ScriptButton(int button)
{
    return button == 3 ? 4 : button;
}
}

bool LuaScriptInterface::OnMouseDown(int x, int y, int button)
{
    mouseX = x;
    mouseY = y;
    mouseHeld = true;
    mouseButton = ScriptButton(button);
    return LuaEvents::MouseDispatch(L, x, y, mouseButton, 1, 0);
}

bool LuaScriptInterface::OnMouseUp(int x, int y, int button, char reason)
{
    mouseButton = 0;
    if (reason != 1)
    {
        mouseX = x;
        mouseY = y;
    }
    if (!mouseHeld)
        return true;
    int event = 2;
    if (reason == 2)
        event = 5;
    else
    {
        mouseHeld = false;
        if (reason == 1)
            event = 4;
    }
    // A press ended by the loss of the focus has no position and no button.
    if (event == 4)
        x = y = button = 0;
    return LuaEvents::MouseDispatch(L, x, y, ScriptButton(button), event, 0);
}

bool LuaScriptInterface::OnMouseWheel(int x, int y, int delta)
{
    return LuaEvents::MouseDispatch(L, x, y, mouseHeld ? mouseButton : 0, 0, delta);
}

bool LuaScriptInterface::OnMouseTick()
{
    if (!mouseHeld)
        return true;
    return LuaEvents::MouseDispatch(L, mouseX, mouseY, mouseButton, 3, 0);
}

namespace
{
int PressModifiers(bool shift, bool ctrl, bool alt)
{
    return (shift ? 0x1 : 0) | (ctrl ? 0x40 : 0) | (alt ? 0x100 : 0);
}
}

bool LuaScriptInterface::OnKeyPress(int key, int scan, bool, bool shift, bool ctrl, bool alt)
{
    const int modifiers = LuaEvents::ModifierState ? LuaEvents::ModifierState() : PressModifiers(shift, ctrl, alt);
    return LuaEvents::KeyDispatch(L, key, scan, modifiers, 1);
}

bool LuaScriptInterface::OnKeyRelease(int key, int, bool, bool shift, bool ctrl, bool alt)
{
    return LuaEvents::KeyDispatch(L, key, key < 256 ? key : 0, PressModifiers(shift, ctrl, alt), 2);
}

void LuaScriptInterface::OnTick()
{
    lua_getglobal(L, "simulation");
    if (lua_istable(L, -1) && sim)
    {
        lua_pushinteger(L, sim->particleCount);
        lua_setfield(L, -2, "NUM_PARTS");
    }
    lua_pop(L, 1);
    if (legacyTableIndex > 0 && lua_istable(L, legacyTableIndex))
    {
        lua_pushinteger(L, mouseX);
        lua_setfield(L, legacyTableIndex, "mousex");
        lua_pushinteger(L, mouseY);
        lua_setfield(L, legacyTableIndex, "mousey");
    }
    LuaEvents::StepDispatch(L);
}
