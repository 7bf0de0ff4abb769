#pragma once
#include "sim/Element.h"

class Element_GLAS : public Element
{
public:
    Element_GLAS();
};
