#pragma once
#include "sim/Element.h"

class Element_NBLE : public Element
{
public:
    Element_NBLE();
};
