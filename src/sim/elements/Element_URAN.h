#pragma once
#include "sim/Element.h"

class Element_URAN : public Element
{
public:
    Element_URAN();
};
