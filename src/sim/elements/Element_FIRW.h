#pragma once
#include "sim/Element.h"

class Element_FIRW : public Element
{
public:
    Element_FIRW();
};
