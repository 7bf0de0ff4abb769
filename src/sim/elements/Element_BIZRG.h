#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ApplyCreationDefaults (save/GameSaveLegacy.cpp)
//   ExchangesHeat (sim/SimulationHeat.cpp)
//   HeatExceptionTable::HeatExceptionTable (sim/SimulationHeat.cpp)
//   Simulation::PassThrough (sim/SimulationMoveContact.cpp)
class Element_BIZRG : public Element
{
public:
    Element_BIZRG();
};
