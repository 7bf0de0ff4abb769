#pragma once
#include "sim/Element.h"

class Element_YEST : public Element
{
public:
    Element_YEST();
};
