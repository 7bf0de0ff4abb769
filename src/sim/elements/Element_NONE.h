#pragma once
#include "sim/Element.h"

class Element_NONE : public Element
{
public:
    Element_NONE();
};
