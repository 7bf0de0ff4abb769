/*
 * The fourth shield level, whose constructor fills in its settings.
 */
#pragma once
#include "sim/Element.h"

class Element_SHLD4 : public Element
{
public:
    Element_SHLD4();
};
