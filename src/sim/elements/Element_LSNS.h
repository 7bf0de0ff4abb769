/*
 * Element type for the life sensor, set up by its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_LSNS : public Element
{
public:
    Element_LSNS();
};
