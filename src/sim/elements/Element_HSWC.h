#pragma once
#include "sim/Element.h"

class Element_HSWC : public Element
{
public:
    Element_HSWC();
};
