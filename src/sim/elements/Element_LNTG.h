#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   BoilsWithPressure (sim/SimulationHeat.cpp)
class Element_LNTG : public Element
{
public:
    Element_LNTG();
};
