#pragma once
#include "sim/Element.h"

class Element_PHOT : public Element
{
public:
    Element_PHOT();
};
