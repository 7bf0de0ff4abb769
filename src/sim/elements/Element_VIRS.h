#pragma once
#include "sim/Element.h"

class Element_VIRS : public Element
{
public:
    Element_VIRS();
};
