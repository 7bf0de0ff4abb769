#pragma once
#include "sim/Element.h"

class Element_SNOW : public Element
{
public:
    Element_SNOW();
};
