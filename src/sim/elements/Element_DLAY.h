/*
 * Adds no fields to Element; the running delay is per particle.
 */
#pragma once
#include "sim/Element.h"

class Element_DLAY : public Element
{
public:
    Element_DLAY();
};
