#pragma once
#include "sim/Element.h"

class Element_PLSM : public Element
{
public:
    Element_PLSM();
};
