#pragma once
#include "sim/Element.h"

class Element_DMND : public Element
{
public:
    Element_DMND();
};
