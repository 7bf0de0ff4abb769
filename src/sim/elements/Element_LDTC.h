#pragma once
#include "sim/Element.h"

class Element_LDTC : public Element
{
public:
    Element_LDTC();
};
