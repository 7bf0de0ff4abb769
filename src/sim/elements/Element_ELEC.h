#pragma once
#include "sim/Element.h"

class Element_ELEC : public Element
{
public:
    Element_ELEC();
};
