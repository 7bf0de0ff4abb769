#pragma once
#include "sim/Element.h"

class Element_IRON : public Element
{
public:
    Element_IRON();
};
