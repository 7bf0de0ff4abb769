#pragma once
// Element scripting: the `elements`/`elem` table (opened by LuaElements::Open, LuaApis.h), the legacy
// table's element functions, and the script update and graphics functions of the elements, which the
// particle pass and the game's renderer reach through the simulation layer's ElementScripts.
#include <map>

#include <lua.hpp>

#include "core/String.h"
#include "sim/ElementScripts.h"
#include "records/Particle.h"

class Simulation;
class Renderer;
class LuaScriptInterface;

class LuaElementScripts : public ElementScripts
{
public:
    // The game's field and renderer; either may be null (a headless host).
    LuaElementScripts(LuaScriptInterface &host, Simulation *sim, Renderer *ren);
    ~LuaElementScripts() override;
    LuaElementScripts(const LuaElementScripts &) = delete;
    LuaElementScripts &operator=(const LuaElementScripts &) = delete;

    // A registry reference of the element's function (0 clears it; the mode then becomes 0). The
    // simulation is given this object only while some element has an update function, so a field without
    // script behaviour pays nothing for it.
    void SetUpdate(int type, int reference, int mode);
    void SetGraphics(int type, int reference);
    // Clears the renderer's cached look of the element, or of every element for -1.
    void ClearGraphicsCache(int type);

    int ElementUpdateReplacement(Simulation *sim, int i, int x, int y, int emptyNeighbours,
                                 int otherNeighbours) override;
    int ElementGraphicsReplacement(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode,
                                   int *colA, int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG,
                                   int *fireB, int i) override;

    // Per element id: the registry reference of its script update function; 0 none. The graphics
    // functions' references are ElementScripts::ScriptGraphicsFunctions.
    int ScriptUpdateFunctions[PT_NUM] = {};

private:
    // After a failed call with the error on the stack's top: logs and removes it; true when the user
    // stopped the function through the run-time limit's prompt.
    bool Failed();

    LuaScriptInterface &host;
    Simulation *sim;
    Renderer *ren;
};

namespace LuaElements
{
// sbx.element, sbx.element_func and sbx.graphics_func, for the legacy table. Null-terminated.
extern const luaL_Reg LegacyFunctions[];

// The legacy element proxies' keys (sbx.el) and the transition proxies' keys (sbx.eltransition), each
// mapped to its entry of the element property table.
const std::map<ByteString, FieldInfo> &LegacyElementProperties();
const std::map<ByteString, FieldInfo> &LegacyTransitionProperties();
}
