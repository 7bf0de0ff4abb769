#pragma once
// Overlay 1: the particle array as a picture, one window pixel per slot (white where a slot is in use),
// with cross hairs on the last active slot and its index as a share of the array.
#include "game/debug/DebugInfo.h"

class Simulation;

class DebugParts : public DebugInfo
{
public:
    DebugParts(unsigned int id, Simulation *sim_) : DebugInfo(id), sim(sim_) {}
    void Draw() override;

private:
    Simulation *sim;
};
