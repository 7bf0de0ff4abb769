#pragma once
#include "sim/Element.h"

class Element_OIL : public Element
{
public:
    Element_OIL();
};
