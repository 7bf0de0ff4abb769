#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   Simulation::EndFrame (sim/SimulationStep.cpp)
class Element_EMP : public Element
{
public:
    Element_EMP();

    // Applies the frame's EMP triggers (their count) to the field; called by the end of the frame step.
    // Always 0.
    static int Discharge(Simulation *sim, int triggerCount);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
};
