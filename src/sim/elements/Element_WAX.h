/*
 * Declares the wax element, an Element configured by its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_WAX : public Element
{
public:
    Element_WAX();
};
