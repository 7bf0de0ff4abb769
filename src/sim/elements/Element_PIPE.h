#pragma once
#include "sim/Element.h"

class Element_PIPE : public Element
{
public:
    Element_PIPE();
};
