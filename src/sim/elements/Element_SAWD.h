#pragma once
#include "sim/Element.h"

class Element_SAWD : public Element
{
public:
    Element_SAWD();
};
