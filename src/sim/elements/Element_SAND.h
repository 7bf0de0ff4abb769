#pragma once
#include "sim/Element.h"

class Element_SAND : public Element
{
public:
    Element_SAND();
};
