#pragma once
#include "sim/Element.h"

// Special-cased outside this file by:
//   Simulation::ParticleTypeByName (Simulation.cpp)
class Element_PLEX : public Element
{
public:
    Element_PLEX();
};
