#pragma once
#include "sim/Element.h"

class Element_INST : public Element
{
public:
    Element_INST();
};
