#pragma once
#include "sim/Element.h"

class Element_BIZRS : public Element
{
public:
    Element_BIZRS();
};
