#pragma once
#include "sim/Element.h"

class Element_BRAY : public Element
{
public:
    Element_BRAY();
};
