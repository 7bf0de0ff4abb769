/*
 * Declares the water element, an Element configured by its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_WATR : public Element
{
public:
    Element_WATR();
};
