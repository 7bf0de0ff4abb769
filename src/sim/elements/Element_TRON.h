#pragma once
#include "sim/Element.h"

class Element_TRON : public Element
{
public:
    Element_TRON();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
