#pragma once
#include "sim/Element.h"

class Element_CNCT : public Element
{
public:
    Element_CNCT();
};
