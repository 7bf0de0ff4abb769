#pragma once
#include "sim/Element.h"

class Element_GASEOUS : public Element
{
public:
    Element_GASEOUS();
};
