#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
//   Simulation::HeatTransitions (sim/SimulationHeat.cpp)
class Element_PQRT : public Element
{
public:
    Element_PQRT();
};
