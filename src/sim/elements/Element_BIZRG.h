#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ExchangesHeat (SimulationHeat.cpp)
//   HeatExceptionTable::HeatExceptionTable (SimulationHeat.cpp)
//   Simulation::PassThrough (SimulationMoveContact.cpp)
class Element_BIZRG : public Element
{
public:
    Element_BIZRG();
};
