/*
 * Declares the element type that soaks up and releases water.
 */
#pragma once
#include "sim/Element.h"

class Element_SPNG : public Element
{
public:
    Element_SPNG();
};
