#pragma once
#include "sim/Element.h"

class Element_TTAN : public Element
{
public:
    Element_TTAN();
};
