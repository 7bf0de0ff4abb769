#pragma once
#include "sim/Element.h"

class Element_GRVT : public Element
{
public:
    Element_GRVT();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
