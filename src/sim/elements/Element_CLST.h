/*
 * Declares the clay dust element, whose constructor fills in its properties.
 */
#pragma once
#include "sim/Element.h"

class Element_CLST : public Element
{
public:
    Element_CLST();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
