/*
 * Declares the tungsten element's class and its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_TUNG : public Element
{
public:
    Element_TUNG();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
