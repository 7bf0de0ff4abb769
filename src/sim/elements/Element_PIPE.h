#pragma once
#include "sim/Element.h"

class Element_PIPE : public Element
{
public:
    Element_PIPE();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
