/*
 * Declares the sensor's element class, whose constructor fills in the inherited settings.
 */
#pragma once
#include "sim/Element.h"

class Element_TSNS : public Element
{
public:
    Element_TSNS();
};
