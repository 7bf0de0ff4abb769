#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ApplyCreationDefaults (save/GameSaveLegacy.cpp)
//   Simulation::PassThrough (sim/SimulationMoveContact.cpp)
class Element_BIZRS : public Element
{
public:
    Element_BIZRS();
};
