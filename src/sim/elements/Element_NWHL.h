#pragma once
#include "sim/Element.h"

class Element_NWHL : public Element
{
public:
    Element_NWHL();
};
