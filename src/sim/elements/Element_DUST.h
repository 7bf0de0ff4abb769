#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   GameController::Update (game/controller/GameController.cpp)
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
//   Simulation::CreatePart (sim/Simulation.cpp)
//   Simulation::LoadFromSave (sim/SimulationSave.cpp)
class Element_DUST : public Element
{
public:
    Element_DUST();
};
