#pragma once
#include "sim/Element.h"

class Element_SLTW : public Element
{
public:
    Element_SLTW();
};
