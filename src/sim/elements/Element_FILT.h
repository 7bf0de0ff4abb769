#pragma once
#include "sim/Element.h"

class Element_FILT : public Element
{
public:
    Element_FILT();
};
