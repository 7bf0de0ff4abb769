#pragma once
#include "sim/Element.h"

class Element_PVOD : public Element
{
public:
    Element_PVOD();
};
