/*
 * Pressure brush that works on the air grid and ignores the particle.
 */
#pragma once
#include "sim/SimTool.h"

class Tool_Air : public SimTool
{
public:
    Tool_Air();
    int Apply(Simulation *sim, Particle *part, int x, int y, int brushX, int brushY, float strength) override;
};
