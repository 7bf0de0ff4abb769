/*
 * Heating counterpart of Tool_Cool, with the same steps added instead of subtracted.
 */
#pragma once
#include "sim/SimTool.h"

class Tool_Heat : public SimTool
{
public:
    Tool_Heat();
    int Apply(Simulation *sim, Particle *part, int x, int y, int brushX, int brushY, float strength) override;
};
