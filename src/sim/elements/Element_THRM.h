#pragma once
#include "sim/Element.h"

class Element_THRM : public Element
{
public:
    Element_THRM();
};
