#pragma once
// The Lua interpreter: one LuaJIT state for the whole run, with the API tables, the event hooks, the
// scriptable elements, the script windows and widgets, the run-time limit, the memory cap
// (script/LuaMemoryLimit.h) and the bounds on C stack nesting (script/LuaCStack.h). Lines beginning with
// "!" go to the console command language instead.
//
// Every API function reaches the program through the script context (LuaScriptInterface::Current and
// its accessors), never through globals of its own.
#include <array>
#include <memory>

#include "core/String.h"
#include "script/CommandInterface.h"

struct lua_State;
class Simulation;
class Renderer;
class Graphics;
class LuaElementScripts;
class LuaMemoryLimit;

namespace ui
{
class Window;
}

class LuaScriptInterface : public CommandInterface
{
public:
    LuaScriptInterface(GameController *controller, GameModel *model);
    ~LuaScriptInterface() override;
    LuaScriptInterface(const LuaScriptInterface &) = delete;
    LuaScriptInterface &operator=(const LuaScriptInterface &) = delete;

    int Command(String command) override;
    String FormatCommand(String command) override;

    void Init() override;
    void SetWindow(ui::Window *window) override;

    // The game screen's events, handed on to the scripts' event functions (script/LuaEvents.h).
    bool OnActiveToolChanged(int selection, Tool *tool) override;
    bool OnMouseMove(int x, int y, int dx, int dy) override;
    bool OnMouseDown(int x, int y, int button) override;
    bool OnMouseUp(int x, int y, int button, char reason) override;
    bool OnMouseWheel(int x, int y, int delta) override;
    bool OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    bool OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    bool OnMouseTick() override;
    void OnTick() override;

    // What print and sbx.log write: added to the running console command's result after "; ", otherwise logged as
    // script output.
    void ConsoleOutput(const String &text);

    // The one interface whose state is running; null when none exists.
    static LuaScriptInterface *Current();
    // The interface that owns a state, through the registry's "Luacon_ci" entry.
    static LuaScriptInterface *FromState(lua_State *L);

    lua_State *State() const { return L; }
    GameModel *Model() const { return m; }
    GameController *Controller() const { return c; }
    Simulation *Sim() const { return sim; }
    Renderer *Ren() const { return ren; }
    Graphics *Surface() const { return surface; }
    ui::Window *Window() const { return window; }
    // The elements' script update and graphics functions (script/LuaElements.h).
    LuaElementScripts &ElementFunctions() const { return *elementScripts; }
    // The state's memory cap (the preference "Script.MemoryLimit", in MiB); null when this engine build
    // takes no allocator of the program's.
    const LuaMemoryLimit *MemoryLimit() const { return memoryLimit.get(); }

    // Last cursor position and button seen by the event hooks; the four selected tools' identifiers
    // (0 left, 1 right, 2 alternate, 3 replace).
    int mouseX = 0, mouseY = 0;
    int mouseButton = 0;
    bool mouseHeld = false;
    std::array<ByteString, 4> selectedTools;
    bool consoleCommandRunning = false;
    // The stack index of the legacy table, which stays on the stack for the state's whole life.
    int legacyTableIndex = 0;
    // sbx.set_shortcuts: the key hook lets the program's shortcuts run while this is on.
    bool shortcuts = true;
    // The pending text of an unfinished multi-line console command.
    String pendingCommand;

private:
    // After a script whose allocation the cap refused: a full collection, so that what it let go of is free
    // before the next script asks.
    void CollectAfterRefusal();

    // Outlives the state, whose every block it counts.
    std::unique_ptr<LuaMemoryLimit> memoryLimit;
    lua_State *L = nullptr;
    Simulation *sim = nullptr;
    Renderer *ren = nullptr;
    Graphics *surface = nullptr;
    ui::Window *window = nullptr;
    std::unique_ptr<CommandInterface> legacyInterpreter;
    std::unique_ptr<LuaElementScripts> elementScripts;
};
