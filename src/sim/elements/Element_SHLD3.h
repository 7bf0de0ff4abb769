/*
 * The third shield level, whose constructor fills in its settings.
 */
#pragma once
#include "sim/Element.h"

class Element_SHLD3 : public Element
{
public:
    Element_SHLD3();
};
