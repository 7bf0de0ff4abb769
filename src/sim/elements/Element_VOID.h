#pragma once
#include "sim/Element.h"

class Element_VOID : public Element
{
public:
    Element_VOID();
};
