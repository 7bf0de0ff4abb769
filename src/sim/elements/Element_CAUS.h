/*
 * Declares the corrosive gas that shares its rules with acid.
 */
#pragma once
#include "sim/Element.h"

class Element_CAUS : public Element
{
public:
    Element_CAUS();
};
