/*
 * Element type for liquid rubidium; its constructor fills in the constants.
 */
#pragma once
#include "sim/Element.h"

class Element_LRBD : public Element
{
public:
    Element_LRBD();
};
