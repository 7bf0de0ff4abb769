/*
 * Declares the pressure-controlled element, whose constructor fills in the inherited settings.
 */
#pragma once
#include "sim/Element.h"

class Element_INVIS : public Element
{
public:
    Element_INVIS();
};
