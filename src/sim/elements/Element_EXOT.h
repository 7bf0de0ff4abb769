#pragma once
#include "sim/Element.h"

class Element_EXOT : public Element
{
public:
    Element_EXOT();
};
