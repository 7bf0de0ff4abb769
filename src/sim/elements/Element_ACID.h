#pragma once
#include "sim/Element.h"

class Element_ACID : public Element
{
public:
    Element_ACID();
};
