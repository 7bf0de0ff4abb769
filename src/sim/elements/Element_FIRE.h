#pragma once
#include "sim/Element.h"

class Element_FIRE : public Element
{
public:
    Element_FIRE();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
