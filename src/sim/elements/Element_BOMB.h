/*
 * Declares the contact explosive; its constructor fills in the element's settings.
 */
#pragma once
#include "sim/Element.h"

class Element_BOMB : public Element
{
public:
    Element_BOMB();
};
