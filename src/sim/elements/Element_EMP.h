#pragma once
#include "sim/Element.h"

class Element_EMP : public Element
{
public:
    Element_EMP();
};
