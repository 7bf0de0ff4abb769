#pragma once
#include "sim/Element.h"

class Element_WIRE : public Element
{
public:
    Element_WIRE();
};
