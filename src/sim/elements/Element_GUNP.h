/*
 * Declares the Element subclass for an explosive dust.
 */
#pragma once
#include "sim/Element.h"

class Element_GUNP : public Element
{
public:
    Element_GUNP();
};
