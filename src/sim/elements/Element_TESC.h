#pragma once
#include "sim/Element.h"

class Element_TESC : public Element
{
public:
    Element_TESC();
};
