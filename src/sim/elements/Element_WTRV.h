#pragma once
#include "sim/Element.h"

class Element_WTRV : public Element
{
public:
    Element_WTRV();
};
