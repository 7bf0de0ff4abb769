/*
 * Declares the GAMMA element, an energy particle built on Element.
 */
#pragma once
#include "sim/Element.h"

class Element_GAMMA : public Element
{
public:
    Element_GAMMA();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
