#pragma once
#include "sim/Element.h"

class Element_ANAR : public Element
{
public:
    Element_ANAR();
};
