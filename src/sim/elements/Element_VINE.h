/*
 * Declares the vine element's class, its constructor and a creation hook.
 */
#pragma once
#include "sim/Element.h"

class Element_VINE : public Element
{
public:
    Element_VINE();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
