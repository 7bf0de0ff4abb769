#pragma once
#include "sim/Element.h"

class Element_COAL : public Element
{
public:
    Element_COAL();
};
