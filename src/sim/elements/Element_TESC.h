#pragma once
#include "sim/Element.h"

class Element_TESC : public Element
{
public:
    Element_TESC();
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
};
