#pragma once
#include "sim/Element.h"

class Element_CLNE : public Element
{
public:
    Element_CLNE();
};
