#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::ParticleTypeByName (Simulation.cpp)
class Element_PLEX : public Element
{
public:
    Element_PLEX();
};
