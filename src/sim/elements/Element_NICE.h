/*
 * Gives nitrogen ice a type that adds no data to Element.
 */
#pragma once
#include "sim/Element.h"

class Element_NICE : public Element
{
public:
    Element_NICE();
};
