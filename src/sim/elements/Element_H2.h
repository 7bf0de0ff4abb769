/*
 * Declares the Element subclass for a combustible gas.
 */
#pragma once
#include "sim/Element.h"

class Element_H2 : public Element
{
public:
    Element_H2();
};
