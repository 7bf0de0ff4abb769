#pragma once
#include "sim/Element.h"

class Element_DTEC : public Element
{
public:
    Element_DTEC();
};
