#pragma once
#include "sim/Element.h"

class Element_CFLM : public Element
{
public:
    Element_CFLM();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
