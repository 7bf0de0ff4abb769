#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   BoxStampAt (SimulationEditParts.cpp)
//   Simulation::CreateParts (SimulationEditParts.cpp)
//   Simulation::CreatePartsRadius (SimulationEditParts.cpp)
class Element_TESC : public Element
{
public:
    Element_TESC();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
};
