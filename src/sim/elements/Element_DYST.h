/*
 * Declares the element type whose constructor fills in dead yeast's properties.
 */
#pragma once
#include "sim/Element.h"

class Element_DYST : public Element
{
public:
    Element_DYST();
};
