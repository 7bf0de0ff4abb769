#pragma once
#include "sim/Element.h"

class Element_CFLM : public Element
{
public:
    Element_CFLM();
};
