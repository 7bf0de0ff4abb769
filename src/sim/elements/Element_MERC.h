#pragma once
#include "sim/Element.h"

class Element_MERC : public Element
{
public:
    Element_MERC();
};
