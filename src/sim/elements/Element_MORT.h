/*
 * Element type for the smoke-trailing train, set up by its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_MORT : public Element
{
public:
    Element_MORT();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
