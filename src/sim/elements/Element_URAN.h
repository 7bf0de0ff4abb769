#pragma once
#include "sim/Element.h"

class Element_URAN : public Element
{
public:
    Element_URAN();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
