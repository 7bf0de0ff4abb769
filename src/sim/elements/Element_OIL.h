#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Element::LegacyUpdate (sim/SimulationHeatLegacy.cpp)
class Element_OIL : public Element
{
public:
    Element_OIL();
};
