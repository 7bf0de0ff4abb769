#pragma once
#include "sim/Element.h"

class Element_PPIP : public Element
{
public:
    Element_PPIP();
};
