#pragma once
#include "sim/Element.h"
#include "sim/Stickman.h"

class Element_STKM : public Element
{
public:
    Element_STKM();

    // Places the leg points of a creature around its particle's pixel and clears its motion and controls.
    // element, spawned, rocketBoots and spawnIndex are left alone.
    static void InitLegs(const Simulation *sim, Stickman *playerp, int i);
};
