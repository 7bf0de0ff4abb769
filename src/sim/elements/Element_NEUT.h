#pragma once
#include "sim/Element.h"

class Element_NEUT : public Element
{
public:
    Element_NEUT();
};
