#pragma once
#include "sim/Element.h"

class Element_BIZR : public Element
{
public:
    Element_BIZR();
};
