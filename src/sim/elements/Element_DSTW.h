#pragma once
#include "sim/Element.h"

class Element_DSTW : public Element
{
public:
    Element_DSTW();
};
