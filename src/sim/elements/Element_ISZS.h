/*
 * Declares the solid counterpart of ISOZ, whose constructor fills in the inherited settings.
 */
#pragma once
#include "sim/Element.h"

class Element_ISZS : public Element
{
public:
    Element_ISZS();
};
