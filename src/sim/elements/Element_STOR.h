#pragma once
#include "sim/Element.h"

class Element_STOR : public Element
{
public:
    Element_STOR();
};
