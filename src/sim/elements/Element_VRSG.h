/*
 * Declares the gas virus's element class and its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_VRSG : public Element
{
public:
    Element_VRSG();
};
