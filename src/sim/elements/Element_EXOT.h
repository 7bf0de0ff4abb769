/*
 * Declares the exotic matter element type, built by its constructor.
 */
#pragma once
#include "sim/Element.h"

class Element_EXOT : public Element
{
public:
    Element_EXOT();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
