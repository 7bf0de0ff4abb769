#pragma once
#include "sim/Element.h"

class Element_PQRT : public Element
{
public:
    Element_PQRT();
};
