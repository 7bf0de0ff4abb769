#pragma once
#include "sim/Element.h"

class Element_NBHL : public Element
{
public:
    Element_NBHL();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
