#pragma once
// Script behaviour and looks of elements, as the particle pass and the game's renderer reach them. The
// script host implements this and hands it to the game's simulation and renderer only (scripts run on the
// main thread alone, and a thumbnail renderer draws on a worker): neither library links the script engine.
#include "sim/ElementIds.h"

class Simulation;
struct Particle;
struct GraphicsContext;

class ElementScripts
{
public:
    // Per element id: 0 no script update, 1 after the element's own update, 2 in place of it, 3 before it.
    int updateMode[PT_NUM] = {};
    // Per element id: non-zero when a script gives the element's graphics.
    int graphics[PT_NUM] = {};

    virtual ~ElementScripts() = default;
    // The script update of the particle's current type; non-zero ends the particle's turn.
    virtual int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours) = 0;
    // The script graphics of the particle's type, as an element graphics function with the particle's
    // index; a failed script gives 0 and leaves the values.
    virtual int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                         int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB, int i) = 0;
};
