#pragma once
#include "sim/Element.h"

class Element_STKM : public Element
{
public:
    Element_STKM();
};
