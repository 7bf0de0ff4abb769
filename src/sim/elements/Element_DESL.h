#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Element::LegacyUpdate (sim/SimulationHeatLegacy.cpp)
class Element_DESL : public Element
{
public:
    Element_DESL();
};
