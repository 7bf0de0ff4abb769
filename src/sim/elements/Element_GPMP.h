#pragma once
#include "sim/Element.h"

class Element_GPMP : public Element
{
public:
    Element_GPMP();
};
