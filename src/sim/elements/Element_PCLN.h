#pragma once
#include "sim/Element.h"

class Element_PCLN : public Element
{
public:
    Element_PCLN();
};
