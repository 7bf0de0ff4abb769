#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
//   Simulation::EmitPhotonInGlass (sim/SimulationMoveContact.cpp)
//   Simulation::PassThrough (sim/SimulationMoveContact.cpp)
//   Simulation::IsBoundaryAt (sim/SimulationNormals.cpp)
//   IsGlass (sim/SimulationTurnMotion.cpp)
class Element_BGLA : public Element
{
public:
    Element_BGLA();
};
