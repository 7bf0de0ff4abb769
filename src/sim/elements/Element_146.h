/*
 * Declares an element type whose constructor does all its setup.
 */
#pragma once
#include "sim/Element.h"

class Element_146 : public Element
{
public:
    Element_146();
};
