/*
 * Declares the FOG element as an Element with its own constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_FOG : public Element
{
public:
    Element_FOG();
};
