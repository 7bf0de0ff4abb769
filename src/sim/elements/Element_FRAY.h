#pragma once
#include "sim/Element.h"

class Element_FRAY : public Element
{
public:
    Element_FRAY();
};
