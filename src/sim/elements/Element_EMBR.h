#pragma once
#include "sim/Element.h"

class Element_EMBR : public Element
{
public:
    Element_EMBR();
};
