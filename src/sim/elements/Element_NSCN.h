#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::CreateSpark (sim/Simulation.cpp)
//   Simulation::DrawOntoOccupant (sim/Simulation.cpp)
//   Simulation::SparkAt (sim/SimulationNormals.cpp)
class Element_NSCN : public Element
{
public:
    Element_NSCN();
};
