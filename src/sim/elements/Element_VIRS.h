/*
 * Declares the liquid virus, whose functions the other virus states share.
 */
#pragma once
#include "sim/Element.h"

class Element_VIRS : public Element
{
public:
    Element_VIRS();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
