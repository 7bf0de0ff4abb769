#pragma once
#include "sim/Element.h"

class Element_BGLA : public Element
{
public:
    Element_BGLA();
};
