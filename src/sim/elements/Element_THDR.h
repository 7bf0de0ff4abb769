/*
 * Declares the lightning element, which is set up in its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_THDR : public Element
{
public:
    Element_THDR();
};
