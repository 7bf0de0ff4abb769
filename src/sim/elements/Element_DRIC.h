/*
 * Adds no fields to Element; the constructor supplies everything specific.
 */
#pragma once
#include "sim/Element.h"

class Element_DRIC : public Element
{
public:
    Element_DRIC();
};
