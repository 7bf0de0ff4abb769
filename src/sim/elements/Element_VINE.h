#pragma once
#include "sim/Element.h"

class Element_VINE : public Element
{
public:
    Element_VINE();
};
