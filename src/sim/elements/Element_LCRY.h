/*
 * Declares the crystal element, whose constructor fills in the inherited settings.
 */
#pragma once
#include "sim/Element.h"

class Element_LCRY : public Element
{
public:
    Element_LCRY();
};
