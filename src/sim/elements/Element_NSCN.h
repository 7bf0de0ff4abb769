#pragma once
#include "sim/Element.h"

class Element_NSCN : public Element
{
public:
    Element_NSCN();
};
