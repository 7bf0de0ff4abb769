#pragma once
#include "sim/Element.h"

class Element_TUNG : public Element
{
public:
    Element_TUNG();
};
