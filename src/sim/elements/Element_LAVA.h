#pragma once
#include "sim/Element.h"

class Element_LAVA : public Element
{
public:
    Element_LAVA();
};
