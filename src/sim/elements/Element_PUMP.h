#pragma once
#include "sim/Element.h"

class Element_PUMP : public Element
{
public:
    Element_PUMP();
};
