/*
 * Declares the tool that writes positive masses into the gravity map.
 */
#pragma once
#include "sim/SimTool.h"

class Tool_PGrv : public SimTool
{
public:
    Tool_PGrv();
    int Apply(Simulation *sim, Particle *part, int x, int y, int brushX, int brushY, float strength) override;
};
