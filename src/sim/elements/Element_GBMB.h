/*
 * Declares the GBMB element, a powder built on Element.
 */
#pragma once
#include "sim/Element.h"

class Element_GBMB : public Element
{
public:
    Element_GBMB();
};
