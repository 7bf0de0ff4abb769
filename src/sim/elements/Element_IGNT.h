/*
 * Declares the cord element, whose constructor fills in the inherited Element settings.
 */
#pragma once
#include "sim/Element.h"

class Element_IGNT : public Element
{
public:
    Element_IGNT();
};
