#pragma once
#include "sim/Element.h"

class Element_BIZRG : public Element
{
public:
    Element_BIZRG();
};
