#pragma once
#include "sim/Element.h"

class Element_SING : public Element
{
public:
    Element_SING();
};
