#pragma once
#include "sim/Element.h"

class Element_SPAWN : public Element
{
public:
    Element_SPAWN();
};
