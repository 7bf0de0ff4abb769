#pragma once
#include "sim/Element.h"

class Element_CONV : public Element
{
public:
    Element_CONV();
};
