/*
 * Declares the Element subclass for a solid that pressure destroys.
 */
#pragma once
#include "sim/Element.h"

class Element_GOO : public Element
{
public:
    Element_GOO();
};
