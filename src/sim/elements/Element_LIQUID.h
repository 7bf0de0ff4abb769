#pragma once
#include "sim/Element.h"

class Element_LIQUID : public Element
{
public:
    Element_LIQUID();
};
