/*
 * Declares an Element subclass that adds just a constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_GLOW : public Element
{
public:
    Element_GLOW();
};
