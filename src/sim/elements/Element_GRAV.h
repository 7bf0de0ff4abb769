/*
 * Declares the Element subclass for a dust coloured by its motion.
 */
#pragma once
#include "sim/Element.h"

class Element_GRAV : public Element
{
public:
    Element_GRAV();
};
