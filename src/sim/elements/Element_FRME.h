#pragma once
#include "sim/Element.h"

class Element_FRME : public Element
{
public:
    Element_FRME();
};
