#pragma once
#include "sim/Element.h"

class Element_LIFE : public Element
{
public:
    Element_LIFE();
};
