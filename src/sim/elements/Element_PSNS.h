/*
 * Declares the PSNS element type, a sensor built on Element.
 */
#pragma once
#include "sim/Element.h"

class Element_PSNS : public Element
{
public:
    Element_PSNS();
};
