/*
 * Declares the TNT element, which is set up in its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_BANG : public Element
{
public:
    Element_BANG();
};
