#pragma once
#include "sim/Element.h"

class Element_PSCN : public Element
{
public:
    Element_PSCN();
};
