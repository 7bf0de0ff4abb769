#pragma once
#include "sim/Element.h"

class Element_LOLZ : public Element
{
public:
    Element_LOLZ();
};
