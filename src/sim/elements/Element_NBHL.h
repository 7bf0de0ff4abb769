#pragma once
#include "sim/Element.h"

class Element_NBHL : public Element
{
public:
    Element_NBHL();
};
