#pragma once
#include "sim/Element.h"

class Element_BRMT : public Element
{
public:
    Element_BRMT();
};
