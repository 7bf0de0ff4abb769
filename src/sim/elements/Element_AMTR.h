/*
 * Declares the anti-matter element, which is set up in its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_AMTR : public Element
{
public:
    Element_AMTR();
};
