#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::CreateSpark (Simulation.cpp)
//   Simulation::DrawOntoOccupant (Simulation.cpp)
//   Simulation::SparkAt (SimulationNormals.cpp)
class Element_NSCN : public Element
{
public:
    Element_NSCN();
};
