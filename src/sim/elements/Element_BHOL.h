#pragma once
#include "sim/Element.h"

class Element_BHOL : public Element
{
public:
    Element_BHOL();
};
