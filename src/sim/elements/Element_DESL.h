#pragma once
#include "sim/Element.h"

class Element_DESL : public Element
{
public:
    Element_DESL();
};
