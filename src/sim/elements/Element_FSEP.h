/*
 * Declares the FSEP element, a powder built on Element.
 */
#pragma once
#include "sim/Element.h"

class Element_FSEP : public Element
{
public:
    Element_FSEP();
};
