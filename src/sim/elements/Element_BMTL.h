#pragma once
#include "sim/Element.h"

class Element_BMTL : public Element
{
public:
    Element_BMTL();
};
