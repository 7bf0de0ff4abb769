#pragma once
#include "sim/Element.h"

class Element_STNE : public Element
{
public:
    Element_STNE();
};
