#pragma once
#include "sim/Element.h"

class Element_SPRK : public Element
{
public:
    Element_SPRK();
};
