#pragma once
#include "sim/Element.h"

class Element_PROT : public Element
{
public:
    Element_PROT();
};
