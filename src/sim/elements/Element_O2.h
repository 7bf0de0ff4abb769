/*
 * Gives oxygen a type whose constructor fills the inherited Element fields.
 */
#pragma once
#include "sim/Element.h"

class Element_O2 : public Element
{
public:
    Element_O2();
};
