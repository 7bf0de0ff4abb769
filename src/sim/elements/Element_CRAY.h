#pragma once
#include "sim/Element.h"

class Element_CRAY : public Element
{
public:
    Element_CRAY();
};
