#pragma once
#include "sim/Element.h"

class Element_WARP : public Element
{
public:
    Element_WARP();
};
