#pragma once
#include "sim/Element.h"

class Element_PRTI : public Element
{
public:
    Element_PRTI();
};
