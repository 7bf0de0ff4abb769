#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::HeatTransitions (SimulationHeat.cpp)
//   Simulation::EmitPhotonInGlass (SimulationMoveContact.cpp)
//   Simulation::PassThrough (SimulationMoveContact.cpp)
//   Simulation::IsBoundaryAt (SimulationNormals.cpp)
//   IsGlass (SimulationTurnMotion.cpp)
class Element_BGLA : public Element
{
public:
    Element_BGLA();
};
