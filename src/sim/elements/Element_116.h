/*
 * Declares an element type that adds just a constructor to Element.
 */
#pragma once
#include "sim/Element.h"

class Element_116 : public Element
{
public:
    Element_116();
};
