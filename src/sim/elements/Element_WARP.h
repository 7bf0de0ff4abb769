/*
 * Declares the WARP element, with a static create hook taking the simulation.
 */
#pragma once
#include "sim/Element.h"

class Element_WARP : public Element
{
public:
    Element_WARP();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
