#pragma once
#include "sim/Element.h"

class Element_PLUT : public Element
{
public:
    Element_PLUT();
};
