/*
 * Declares the ray emitter, whose constructor fills in its settings.
 */
#pragma once
#include "sim/Element.h"

class Element_ARAY : public Element
{
public:
    Element_ARAY();
};
