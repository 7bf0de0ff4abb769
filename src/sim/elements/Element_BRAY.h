#pragma once
#include "sim/Element.h"

class Element_BRAY : public Element
{
public:
    Element_BRAY();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
