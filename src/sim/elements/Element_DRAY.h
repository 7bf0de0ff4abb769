#pragma once
#include "sim/Element.h"

class Element_DRAY : public Element
{
public:
    Element_DRAY();
};
