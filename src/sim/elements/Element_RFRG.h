#pragma once
#include "sim/Element.h"

class Element_RFRG : public Element
{
public:
    Element_RFRG();
};
