#pragma once
#include "sim/Element.h"

class Element_ETRD : public Element
{
public:
    Element_ETRD();
};
