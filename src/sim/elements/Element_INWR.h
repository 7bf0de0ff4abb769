/*
 * Declares the insulated wire element, whose constructor fills in the inherited settings.
 */
#pragma once
#include "sim/Element.h"

class Element_INWR : public Element
{
public:
    Element_INWR();
};
