/*
 * Declares the FRZZ element, a powder built on Element.
 */
#pragma once
#include "sim/Element.h"

class Element_FRZZ : public Element
{
public:
    Element_FRZZ();
};
