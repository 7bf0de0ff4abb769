#pragma once
#include "sim/Element.h"

class Element_ISOZ : public Element
{
public:
    Element_ISOZ();
};
