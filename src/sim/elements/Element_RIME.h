#pragma once
#include "sim/Element.h"

class Element_RIME : public Element
{
public:
    Element_RIME();
};
