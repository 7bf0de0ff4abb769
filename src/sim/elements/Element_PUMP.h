#pragma once
#include "sim/Element.h"

class Element_PUMP : public Element
{
public:
    Element_PUMP();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
