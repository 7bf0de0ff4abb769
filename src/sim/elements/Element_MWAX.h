/*
 * Element type for molten wax; its constructor fills in the constants.
 */
#pragma once
#include "sim/Element.h"

class Element_MWAX : public Element
{
public:
    Element_MWAX();
};
