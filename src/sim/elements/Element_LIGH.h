#pragma once
#include "sim/Element.h"

class Element_LIGH : public Element
{
public:
    Element_LIGH();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
