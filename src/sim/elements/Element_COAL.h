/*
 * Declares the coal element, whose constructor fills in its properties.
 */
#pragma once
#include "sim/Element.h"

class Element_COAL : public Element
{
public:
    Element_COAL();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
