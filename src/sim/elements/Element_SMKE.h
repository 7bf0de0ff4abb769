/*
 * The smoke element, whose constructor fills in its settings.
 */
#pragma once
#include "sim/Element.h"

class Element_SMKE : public Element
{
public:
    Element_SMKE();
};
