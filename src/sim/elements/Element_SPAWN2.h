/*
 * Declares a still, solid element type with nothing but a constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_SPAWN2 : public Element
{
public:
    Element_SPAWN2();
};
