/*
 * Declares an element type that adds only a constructor to Element.
 */
#pragma once
#include "sim/Element.h"

class Element_CBNW : public Element
{
public:
    Element_CBNW();
};
