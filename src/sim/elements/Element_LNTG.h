#pragma once
#include "sim/Element.h"

class Element_LNTG : public Element
{
public:
    Element_LNTG();
};
