#pragma once
#include "sim/Element.h"

class Element_LIGH : public Element
{
public:
    Element_LIGH();
};
