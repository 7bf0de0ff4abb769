#pragma once
#include "sim/Element.h"

class Element_CRMC : public Element
{
public:
    Element_CRMC();
};
