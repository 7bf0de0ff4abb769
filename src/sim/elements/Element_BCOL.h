#pragma once
#include "sim/Element.h"

class Element_BCOL : public Element
{
public:
    Element_BCOL();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
