#pragma once
// Script behaviour and looks of elements, as the particle pass and the game's renderer reach them. The
// script host implements this and hands it to the game's simulation and renderer only (scripts run on the
// main thread alone, and a thumbnail renderer draws on a worker): neither library links the script engine.
#include "records/ElementIds.h"

class Simulation;
struct Particle;
struct GraphicsContext;

// How the particle pass runs an element's script update function.
enum ScriptUpdateMode
{
    ScriptUpdateNone = 0,
    ScriptUpdateAfter = 1,   // the element's own update first, then the script's
    ScriptUpdateReplace = 2, // the script's in place of the element's own
    ScriptUpdateBefore = 3,  // the script's first, then the element's own
};

class ElementScripts
{
public:
    // Per element id: a ScriptUpdateMode.
    int ScriptUpdateModes[PT_NUM] = {};
    // Per element id: non-zero when a script gives the element's graphics.
    int ScriptGraphicsFunctions[PT_NUM] = {};

    virtual ~ElementScripts() = default;
    // The script update of the particle's current type; non-zero ends the particle's turn.
    virtual int ElementUpdateReplacement(Simulation *sim, int i, int x, int y, int emptyNeighbours,
                                         int otherNeighbours) = 0;
    // The script graphics of the particle's type, as an element graphics function with the particle's
    // index; a failed script gives 0 and leaves the values.
    virtual int ElementGraphicsReplacement(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode,
                                           int *colA, int *colR, int *colG, int *colB, int *fireA, int *fireR,
                                           int *fireG, int *fireB, int i) = 0;
};
