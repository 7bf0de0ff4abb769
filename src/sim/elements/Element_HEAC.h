#pragma once
#include "sim/Element.h"

class Element_HEAC : public Element
{
public:
    Element_HEAC();
};
