/*
 * The repelling element, whose constructor fills in its settings.
 */
#pragma once
#include "sim/Element.h"

class Element_RPEL : public Element
{
public:
    Element_RPEL();
};
