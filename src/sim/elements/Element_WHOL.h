/*
 * Declares the vent element, an Element configured by its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_WHOL : public Element
{
public:
    Element_WHOL();
};
