#pragma once
#include "sim/Element.h"

class Element_MORT : public Element
{
public:
    Element_MORT();
};
