#pragma once
#include "sim/Element.h"

class Element_ELEC : public Element
{
public:
    Element_ELEC();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
