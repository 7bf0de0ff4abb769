/*
 * Declares the ember element type, built by its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_EMBR : public Element
{
public:
    Element_EMBR();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
