#pragma once
#include "sim/Element.h"

class Element_METL : public Element
{
public:
    Element_METL();
};
