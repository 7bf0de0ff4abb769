/*
 * Declares the battery, which sparks conductors near it.
 */
#pragma once
#include "sim/Element.h"

class Element_BTRY : public Element
{
public:
    Element_BTRY();
};
