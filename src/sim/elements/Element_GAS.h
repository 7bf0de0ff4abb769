#pragma once
#include "sim/Element.h"

// Special-cased outside this file by:
//   Element::LegacyUpdate (SimulationHeatLegacy.cpp)
class Element_GAS : public Element
{
public:
    Element_GAS();
};
