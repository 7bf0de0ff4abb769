/*
 * Adds no fields to Element, so a plain Element can carry it.
 */
#pragma once
#include "sim/Element.h"

class Element_DCEL : public Element
{
public:
    Element_DCEL();
};
