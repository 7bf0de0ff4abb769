#pragma once
#include "sim/Element.h"

class Element_PHOT : public Element
{
public:
    Element_PHOT();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
