#pragma once
#include "sim/Element.h"

class Element_NTCT : public Element
{
public:
    Element_NTCT();
};
