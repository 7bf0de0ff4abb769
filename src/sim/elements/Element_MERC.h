/*
 * Element type for mercury, set up by its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_MERC : public Element
{
public:
    Element_MERC();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
