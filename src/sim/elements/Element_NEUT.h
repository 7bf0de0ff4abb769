#pragma once
#include "sim/Element.h"

class Element_NEUT : public Element
{
public:
    Element_NEUT();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
