#pragma once
#include "sim/Element.h"

class Element_GAMMA : public Element
{
public:
    Element_GAMMA();
};
