#pragma once
#include "sim/Element.h"

class Element_PSTN : public Element
{
public:
    Element_PSTN();
};
