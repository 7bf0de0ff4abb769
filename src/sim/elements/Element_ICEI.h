#pragma once
#include "sim/Element.h"

class Element_ICEI : public Element
{
public:
    Element_ICEI();
};
