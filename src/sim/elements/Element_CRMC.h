/*
 * Extends Element with a constructor and a static function, adding no data.
 */
#pragma once
#include "sim/Element.h"

class Element_CRMC : public Element
{
public:
    Element_CRMC();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
