#pragma once
#include "sim/Element.h"

class Element_DTEC : public Element
{
public:
    Element_DTEC();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
