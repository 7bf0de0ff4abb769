#pragma once
#include "sim/Element.h"

class Element_SHLD2 : public Element
{
public:
    Element_SHLD2();
};
