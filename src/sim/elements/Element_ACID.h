/*
 * Declares the acid element, whose settings come from its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_ACID : public Element
{
public:
    Element_ACID();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
