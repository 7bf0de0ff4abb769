#pragma once
#include "sim/Element.h"

class Element_FUSE : public Element
{
public:
    Element_FUSE();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
