/*
 * Declares the PRTO element type, the exit side of a portal.
 */
#pragma once
#include "sim/Element.h"

class Element_PRTO : public Element
{
public:
    Element_PRTO();
};
