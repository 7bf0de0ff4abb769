/*
 * Declares the gas whose pressure follows its temperature.
 */
#pragma once
#include "sim/Element.h"

class Element_BOYL : public Element
{
public:
    Element_BOYL();
};
