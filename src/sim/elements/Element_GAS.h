#pragma once
#include "sim/Element.h"

class Element_GAS : public Element
{
public:
    Element_GAS();
};
