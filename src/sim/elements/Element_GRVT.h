#pragma once
#include "sim/Element.h"

class Element_GRVT : public Element
{
public:
    Element_GRVT();
};
