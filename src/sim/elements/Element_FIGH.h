#pragma once
#include "sim/Element.h"

class Element_FIGH : public Element
{
public:
    Element_FIGH();
};
