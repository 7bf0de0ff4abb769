#pragma once
#include "sim/Element.h"

class Element_DUST : public Element
{
public:
    Element_DUST();
};
