#pragma once
#include "sim/Element.h"

class Element_LAVA : public Element
{
public:
    Element_LAVA();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
