#pragma once
#include "sim/Element.h"

class Element_LOVE : public Element
{
public:
    Element_LOVE();
};
