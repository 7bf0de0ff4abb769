#pragma once
#include "sim/Element.h"

class Element_SALT : public Element
{
public:
    Element_SALT();
};
