#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   GameModel::BuildMenus (game/model/GameModel.cpp)
//   BoxStampAt (sim/SimulationEditParts.cpp)
//   Simulation::CreateParts (sim/SimulationEditParts.cpp)
//   Simulation::CreatePartsRadius (sim/SimulationEditParts.cpp)
class Element_TESC : public Element
{
public:
    Element_TESC();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
};
