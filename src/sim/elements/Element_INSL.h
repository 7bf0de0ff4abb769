#pragma once
#include "sim/Element.h"

class Element_INSL : public Element
{
public:
    Element_INSL();
};
