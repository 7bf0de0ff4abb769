#pragma once
#include "sim/Element.h"

class Element_PROT : public Element
{
public:
    Element_PROT();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
