/*
 * Declares PTCT, which adds no data fields to Element.
 */
#pragma once
#include "sim/Element.h"

class Element_PTCT : public Element
{
public:
    Element_PTCT();
};
