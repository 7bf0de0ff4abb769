/*
 * Declares QRTZ, which adds no data fields to Element.
 */
#pragma once
#include "sim/Element.h"

class Element_QRTZ : public Element
{
public:
    Element_QRTZ();
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
