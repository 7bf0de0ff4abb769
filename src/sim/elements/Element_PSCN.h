#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::CreateSpark (Simulation.cpp)
//   Simulation::DrawOntoOccupant (Simulation.cpp)
//   Simulation::SparkAt (SimulationNormals.cpp)
class Element_PSCN : public Element
{
public:
    Element_PSCN();
};
