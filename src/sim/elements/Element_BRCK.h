#pragma once
#include "sim/Element.h"

class Element_BRCK : public Element
{
public:
    Element_BRCK();
};
