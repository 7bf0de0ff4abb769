#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Air::UpdateBlockingMaps (sim/Air.cpp)
class Element_TTAN : public Element
{
public:
    Element_TTAN();
};
