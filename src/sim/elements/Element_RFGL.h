#pragma once
#include "sim/Element.h"

class Element_RFGL : public Element
{
public:
    Element_RFGL();
};
