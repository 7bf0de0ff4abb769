#pragma once
#include "sim/Element.h"

class Element_PLNT : public Element
{
public:
    Element_PLNT();
};
