#pragma once
#include "sim/Element.h"

class Element_FIRE : public Element
{
public:
    Element_FIRE();
};
