/*
 * Declares a simulation tool whose work goes through its SimTool::Apply override.
 */
#pragma once
#include "sim/SimTool.h"

class Tool_Vac : public SimTool
{
public:
    Tool_Vac();
    int Apply(Simulation *sim, Particle *part, int x, int y, int brushX, int brushY, float strength) override;
};
