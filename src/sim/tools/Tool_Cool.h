/*
 * Cooling brush that changes only the particle it is handed.
 */
#pragma once
#include "sim/SimTool.h"

class Tool_Cool : public SimTool
{
public:
    Tool_Cool();
    int Apply(Simulation *sim, Particle *part, int x, int y, int brushX, int brushY, float strength) override;
};
