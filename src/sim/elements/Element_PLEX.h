#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::ParticleTypeByName (sim/Simulation.cpp)
class Element_PLEX : public Element
{
public:
    Element_PLEX();
};
