/*
 * Owns the script state and carries console commands, input events and the frame tick into it. The
 * constructor builds the state in a fixed order: libraries, the registry entry that leads back to
 * this object, the API tables, then the legacy table. That last table stays on the stack at
 * legacyTableIndex for the state's whole life, so other code must leave the stack as it found it.
 * Input handlers record the mouse state and pass events to LuaEvents, while Command collects a
 * command's output and results in lastError for the console.
 */
#include "script/LuaScriptInterface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>
#include <stdexcept>

#include "client/Client.h"
#include "game/model/GameModel.h"
#include "game/controller/GameController.h"
#include "game/tools/Tool.h"
#include "script/LuaApis.h"
#include "script/LuaCStack.h"
#include "script/LuaElements.h"
#include "script/LuaEvents.h"
#include "script/LuaMemoryLimit.h"
#include "script/LuaScriptHelpers.h"
#include "script/SBXScriptInterface.h"
#include "script/SyntaxColouring.h"
#include "script/LuaTimeLimit.h"
#include "sim/Simulation.h"
#include "ui/Engine.h"
#include "ui/Keys.h"

extern "C" int luaopen_socket_core(lua_State *L);
// LuaSocket's support module, kept in the program (written by the build from the installed package).
extern const char *const luaSocketSupportModule;

namespace
{
LuaScriptInterface *current = nullptr;

int LuaPanicHandler(lua_State *L)
{
    const char *text = lua_tostring(L, -1);
    // Throwing leaves the panic handler without returning; if it returned, the engine would end
    // the process. lua_tostring gives null for an error object that is neither text nor number.
    throw std::runtime_error(ByteString("Unprotected lua panic: ") + (text ? text : "(error object is not a string)"));
}
}

LuaScriptInterface::LuaScriptInterface(GameController *controller, GameModel *model) : CommandInterface(controller, model)
{
    current = this;
    legacyInterpreter = std::make_unique<SBXScriptInterface>(controller, model);
    sim = model->GetSimulation();
    ren = model->GetRenderer();
    surface = ui::Engine::Instance().Surface();

    const int capSetting = Client::Instance().GetPrefInteger("Script.MemoryLimit", LuaMemoryLimit::DefaultCapMiB);
    // Created before the state, because the allocator receives it as its context from the first
    // allocation on.
    memoryLimit = std::make_unique<LuaMemoryLimit>(LuaMemoryLimit::CapForSetting(capSetting));
    L = lua_newstate(LuaMemoryLimit::Allocate, memoryLimit.get());
    if (L)
        memoryLimit->Watch(L);
    else
    {
        // A 64-bit engine built without its 64-bit object layout takes no outside allocator: the state
        // then runs without a cap rather than not at all.
        memoryLimit.reset();
        L = luaL_newstate();
    }
    if (!L)
        throw std::runtime_error("Could not create the script state");
    lua_atpanic(L, LuaPanicHandler);
    elementScripts = std::make_unique<LuaElementScripts>(*this, sim, ren);
    luaL_openlibs(L);
    LuaCStack::Install(L);
    // LuaJIT has the bit library built in and luaL_openlibs opened it.
    // The support module requires the native one as "socket.core".
    luaopen_socket_core(L);
    // Placing the native module in package.loaded lets the support module's require find it there
    // without searching for a file.
    const int native = lua_gettop(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaded");
    lua_pushvalue(L, native);
    lua_setfield(L, -2, "socket.core");
    lua_settop(L, 0);
    // No protected call surrounds the loading or the run, so an error in either reaches
    // LuaPanicHandler and leaves the constructor as a C++ exception.
    if (luaL_loadbuffer(L, luaSocketSupportModule, std::strlen(luaSocketSupportModule), "@builtin socket.lua"))
        lua_error(L);
    lua_call(L, 0, 0);

    // FromState reads this entry. It is stored before the openers run, so the API functions can
    // find their interface from the start.
    lua_pushlightuserdata(L, this);
    lua_setfield(L, LUA_REGISTRYINDEX, "Luacon_ci");

    // The comma expression discards the void result of Open and returns 0. The openers are called
    // directly, not through the engine, so they share the constructor's stack.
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
    // The table is left on the stack on purpose: the two registrations below fill it there, and
    // OnTick addresses it by this index.
    legacyTableIndex = lua_gettop(L);
    // The event and element functions of the legacy table are those of the event hooks and of element
    // scripting, so that each list and each element function has one implementation.
    luaL_register(L, nullptr, LuaEvents::LegacyFunctions);
    luaL_register(L, nullptr, LuaElements::LegacyFunctions);
    LuaTimeLimit::Install(L);
    LuaTimeLimit::Stamp();
}

LuaScriptInterface::~LuaScriptInterface()
{
    // Finalizers run by lua_close may still reach the context.
    LuaTimeLimit::Uninstall(L);
    // The closing state's frames are no longer worth reading; whatever its finalizers ask for is held to the cap.
    if (memoryLimit)
        memoryLimit->Watch(nullptr);
    // The legacy interpreter and element scripts are released only after the state, since
    // finalizers may still use them. The memory limit outlives this whole body as a member, so the
    // allocator's context is valid while the state frees its blocks.
    lua_close(L);
    L = nullptr;
    legacyInterpreter.reset();
    elementScripts.reset();
    // Leaves the pointer alone if another instance has become the current one.
    if (current == this)
        current = nullptr;
}

LuaScriptInterface *LuaScriptInterface::Current()
{
    return current;
}

LuaScriptInterface *LuaScriptInterface::FromState(lua_State *L)
{
    // Without the entry the result is null, because lua_touserdata gives null for a nil value.
    lua_getfield(L, LUA_REGISTRYINDEX, "Luacon_ci");
    auto *self = static_cast<LuaScriptInterface *>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return self;
}

void LuaScriptInterface::Init()
{
    Client &client = Client::Instance();
    if (!client.FileExists("autorun.lua"))
        return;
    // The client's reader takes only a regular file, opens a FIFO without waiting for a writer and
    // holds the file to its size limit; what it refuses is reported with its reason.
    ByteString failure;
    const std::vector<char> text = client.ReadFile("autorun.lua", Client::MaxReadBytes, &failure);
    if (!failure.empty())
    {
        Log(ScriptLogError, failure.FromUtf8(true));
        return;
    }
    // Either failure leaves one error value on the stack, which LuaErrorText reads without
    // removing. The "@" marks the chunk name as a file name, so messages begin with autorun.lua
    // and the line.
    if (luaL_loadbuffer(L, text.data(), text.size(), "@autorun.lua") || lua_pcall(L, 0, 0, 0))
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

// A leading "!" sends the rest to the legacy interpreter; other text runs as script. The return
// value is 0 on success, and lastError holds whatever the console should show, whether output,
// results or an error.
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
    // Entries up to this level, the legacy table among them, must survive; everything above it
    // belongs to this command.
    const int level = lua_gettop(L);
    lastError = String();
    // While this is set, ConsoleOutput gathers text in lastError instead of writing it to the log.
    consoleCommandRunning = true;
    if (!pendingCommand.empty())
        pendingCommand += U"\n";
    pendingCommand += command;
    LuaTimeLimit::Stamp();
    // The text is first tried as an expression, so "1+1" compiles as "return 1+1" and shows 2. A
    // statement such as "x = 5" does not compile that way and is loaded again as written.
    const ByteString withReturn = (String("return ") + pendingCommand).ToUtf8();
    luaL_loadbuffer(L, withReturn.data(), withReturn.size(), "@console");
    // The loader pushes a function on success and an error message on failure, so the type on top
    // tells which happened.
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
        // An error at the end of the text means the chunk is unfinished. After "for i=1,3 do" the
        // console shows "..." and the text is kept, so a following "print(i) end" is appended on a
        // new line and the whole is compiled.
        if (lastError.find(String("near '<eof>'")) != String::npos)
            lastError = "...";
        else
            pendingCommand = String();
    }
    else
    {
        // Cleared before the run, so a command that fails or starts another one does not leave its
        // text in front of the next.
        pendingCommand = String();
        status = lua_pcall(L, 0, LUA_MULTRET, 0);
        LuaTimeLimit::TakeStopped();
        if (status)
            lastError = LuaErrorText(L);
        else
        {
            String joined;
            // Each pass pushes one text and pops it again, so the top stays at the last result.
            // The results 1 and nil become "1, nil".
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
            // Output gathered during the run comes first: "a" followed by the results 1 and 2
            // shows as "a; 1, 2".
            if (!joined.empty())
                lastError = lastError.empty() ? joined : lastError + String("; ") + joined;
        }
    }
    lua_settop(L, level);
    consoleCommandRunning = false;
    // Comes after the stack is cut back, so the command's own results can be collected too.
    CollectAfterRefusal();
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
    // A selection outside the list is ignored, and a null tool stores an empty identifier. Keeping
    // the identifier rather than the pointer means a tool that goes away leaves nothing dangling.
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

// The reason picks the event: 1 gives event 4, 2 gives event 5 and keeps the press held, and other
// reasons give event 2. With reason 1 the stored position stays as it was, since the passed one is
// not a real position.
bool LuaScriptInterface::OnMouseUp(int x, int y, int button, char reason)
{
    mouseButton = 0;
    if (reason != 1)
    {
        mouseX = x;
        mouseY = y;
    }
    // A release without a recorded press is not sent to the scripts.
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
    // Event 0 is the wheel; the button is reported only during a press and is 0 otherwise.
    return LuaEvents::MouseDispatch(L, x, y, mouseHeld ? mouseButton : 0, 0, delta);
}

bool LuaScriptInterface::OnMouseTick()
{
    // Event 3 repeats on each mouse tick while a press is held, using the last recorded position
    // because a tick brings none.
    if (!mouseHeld)
        return true;
    return LuaEvents::MouseDispatch(L, mouseX, mouseY, mouseButton, 3, 0);
}

namespace
{
// The flags don't tell the sides apart, so each held modifier is reported as the left key.
int PressModifiers(bool shift, bool ctrl, bool alt)
{
    return (shift ? ui::ModLShift : 0) | (ctrl ? ui::ModLCtrl : 0) | (alt ? ui::ModLAlt : 0);
}
}

bool LuaScriptInterface::OnKeyPress(int key, int scan, bool, bool shift, bool ctrl, bool alt)
{
    // The ModifierState hook, when set, takes precedence over the three flags.
    const int modifiers = LuaEvents::ModifierState ? LuaEvents::ModifierState() : PressModifiers(shift, ctrl, alt);
    return LuaEvents::KeyDispatch(L, key, scan, modifiers, 1);
}

bool LuaScriptInterface::OnKeyRelease(int key, int, bool, bool shift, bool ctrl, bool alt)
{
    // The scan code passed in is not used: a key below 256 is sent as its own scan code, a higher
    // one as 0. Key 97 gives 97, and key 1000 gives 0.
    return LuaEvents::KeyDispatch(L, key, key < 256 ? key : 0, PressModifiers(shift, ctrl, alt), 2);
}

void LuaScriptInterface::CollectAfterRefusal()
{
    // A state running without a cap has no memoryLimit, and then this does nothing.
    if (memoryLimit && memoryLimit->TakeRefusal())
        lua_gc(L, LUA_GCCOLLECT, 0);
}

void LuaScriptInterface::OnTick()
{
    // Once a frame catches the event and element functions as well.
    CollectAfterRefusal();
    // Looked up by name each frame because scripts can replace the global; anything but a table is
    // left alone.
    lua_getglobal(L, "simulation");
    if (lua_istable(L, -1) && sim)
    {
        // A plain field, so scripts see the count as of this tick until the next one refreshes it.
        lua_pushinteger(L, sim->particleCount);
        lua_setfield(L, -2, "NUM_PARTS");
    }
    lua_pop(L, 1);
    if (legacyTableIndex > 0 && lua_istable(L, legacyTableIndex))
    {
        lua_pushinteger(L, mouseX);
        // The absolute index still points at the table after the push, and it works even if a
        // script has reassigned the global name.
        lua_setfield(L, legacyTableIndex, "mousex");
        lua_pushinteger(L, mouseY);
        lua_setfield(L, legacyTableIndex, "mousey");
    }
    // Runs last, so the step functions see this frame's particle count and mouse position.
    LuaEvents::StepDispatch(L);
}
