#pragma once
#include "sim/Element.h"

class Element_BCOL : public Element
{
public:
    Element_BCOL();
};
