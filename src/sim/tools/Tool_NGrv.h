/*
 * Declares the tool that writes negative masses into the gravity map.
 */
#pragma once
#include "sim/SimTool.h"

class Tool_NGrv : public SimTool
{
public:
    Tool_NGrv();
    int Apply(Simulation *sim, Particle *part, int x, int y, int brushX, int brushY, float strength) override;
};
