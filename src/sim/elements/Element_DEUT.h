/*
 * Stored volume lives in each particle's life, not in this class.
 */
#pragma once
#include "sim/Element.h"

class Element_DEUT : public Element
{
public:
    Element_DEUT();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
