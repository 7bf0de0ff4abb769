#pragma once
#include "sim/Element.h"

class Element_CO2 : public Element
{
public:
    Element_CO2();
};
