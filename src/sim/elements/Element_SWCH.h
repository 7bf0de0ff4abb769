#pragma once
#include "sim/Element.h"

class Element_SWCH : public Element
{
public:
    Element_SWCH();
};
