/*
 * Swirl brush that needs the brush centre besides the pixel itself.
 */
#pragma once
#include "sim/SimTool.h"

class Tool_Cycl : public SimTool
{
public:
    Tool_Cycl();
    int Apply(Simulation *sim, Particle *part, int x, int y, int brushX, int brushY, float strength) override;
};
