/*
 * Declares the bizarre liquid, whose constructor fills in its settings.
 */
#pragma once
#include "sim/Element.h"

class Element_BIZR : public Element
{
public:
    Element_BIZR();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
