#pragma once
#include "sim/Element.h"

class Element_CLST : public Element
{
public:
    Element_CLST();
};
