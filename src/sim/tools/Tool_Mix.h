/*
 * Declares a simulation tool whose Apply override handles one position per call.
 */
#pragma once
#include "sim/SimTool.h"

class Tool_Mix : public SimTool
{
public:
    Tool_Mix();
    int Apply(Simulation *sim, Particle *part, int x, int y, int brushX, int brushY, float strength) override;
};
