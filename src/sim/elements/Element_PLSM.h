#pragma once
#include "sim/Element.h"

class Element_PLSM : public Element
{
public:
    Element_PLSM();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
