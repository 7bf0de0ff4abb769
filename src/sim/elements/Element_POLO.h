/*
 * Declares the POLO element type, adding a constructor to Element.
 */
#pragma once
#include "sim/Element.h"

class Element_POLO : public Element
{
public:
    Element_POLO();
};
