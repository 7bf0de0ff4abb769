/*
 * Declares the PSTE element type, a liquid built on Element.
 */
#pragma once
#include "sim/Element.h"

class Element_PSTE : public Element
{
public:
    Element_PSTE();
};
