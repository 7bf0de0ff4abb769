/*
 * Declares the solid virus's element class and its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_VRSS : public Element
{
public:
    Element_VRSS();
};
