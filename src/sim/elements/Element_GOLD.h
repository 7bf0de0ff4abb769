#pragma once
#include "sim/Element.h"

class Element_GOLD : public Element
{
public:
    Element_GOLD();
};
