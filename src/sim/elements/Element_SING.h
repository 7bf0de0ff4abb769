#pragma once
#include "sim/Element.h"

class Element_SING : public Element
{
public:
    Element_SING();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
