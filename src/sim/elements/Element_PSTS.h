/*
 * Declares PSTS, which adds only a constructor to Element.
 */
#pragma once
#include "sim/Element.h"

class Element_PSTS : public Element
{
public:
    Element_PSTS();
};
