#pragma once
#include "sim/Element.h"

class Element_LIFE : public Element
{
public:
    Element_LIFE();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
