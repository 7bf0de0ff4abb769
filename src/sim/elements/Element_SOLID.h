#pragma once
#include "sim/Element.h"

class Element_SOLID : public Element
{
public:
    Element_SOLID();
};
