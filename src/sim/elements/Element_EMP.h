#pragma once
#include "sim/Element.h"

class Element_EMP : public Element
{
public:
    Element_EMP();

    // Applies the frame's EMP triggers (their count) to the field; called by the end of the frame step.
    static int Discharge(Simulation *sim, int triggerCount);
};
