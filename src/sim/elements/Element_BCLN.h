#pragma once
#include "sim/Element.h"

class Element_BCLN : public Element
{
public:
    Element_BCLN();
};
