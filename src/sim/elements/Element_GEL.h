/*
 * Declares the GEL element, a liquid built on Element.
 */
#pragma once
#include "sim/Element.h"

class Element_GEL : public Element
{
public:
    Element_GEL();
};
