#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   GameModel::BuildMenus (game/model/GameModel.cpp)
//   Element_LIGH_Tool::DrawLine (game/tools/Tool.cpp)
//   Simulation::DrawOntoOccupant (sim/Simulation.cpp)
//   BoxStampAt (sim/SimulationEditParts.cpp)
//   Simulation::CreateParts (sim/SimulationEditParts.cpp)
//   Simulation::CreatePartsRadius (sim/SimulationEditParts.cpp)
class Element_LIGH : public Element
{
public:
    Element_LIGH();
    // Heats, ignites and sparks what lies within two pixels, then grows the bolt or ends it by its stage
    // (tmp2). Always 1.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    // One straight segment of new bolt particles from (x1, y1) to (x2, y2); it stops early at the field's
    // edge and at anything that would swallow the bolt.
    static void DrawSegment(Simulation *sim, int x1, int y1, int x2, int y2, int type, int temp, int life, int tmp,
                            int stage);
    // One cell of a segment; true when the segment ends here.
    static bool CreateSegmentCell(Simulation *sim, int x, int y, int type, int temp, int life, int tmp, int stage,
                                  bool isLast);
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
};
