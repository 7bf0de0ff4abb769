/*
 * Declares the FRZW element, a liquid built on Element.
 */
#pragma once
#include "sim/Element.h"

class Element_FRZW : public Element
{
public:
    Element_FRZW();
};
