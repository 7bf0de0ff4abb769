/*
 * Element type for liquid oxygen; its constructor fills in the constants.
 */
#pragma once
#include "sim/Element.h"

class Element_LO2 : public Element
{
public:
    Element_LO2();
};
