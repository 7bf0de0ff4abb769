#pragma once
#include "sim/Element.h"

class Element_BVBR : public Element
{
public:
    Element_BVBR();
};
