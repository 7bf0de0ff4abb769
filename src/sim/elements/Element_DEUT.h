#pragma once
#include "sim/Element.h"

class Element_DEUT : public Element
{
public:
    Element_DEUT();
};
