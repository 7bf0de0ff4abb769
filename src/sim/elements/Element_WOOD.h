#pragma once
#include "sim/Element.h"

class Element_WOOD : public Element
{
public:
    Element_WOOD();
};
