/*
 * Declares the FWRK element, a powder built on Element.
 */
#pragma once
#include "sim/Element.h"

class Element_FWRK : public Element
{
public:
    Element_FWRK();
};
