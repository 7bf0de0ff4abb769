#pragma once
#include "sim/Element.h"

class Element_ACEL : public Element
{
public:
    Element_ACEL();
};
