#pragma once
#include "sim/Element.h"

class Element_TRON : public Element
{
public:
    Element_TRON();
};
