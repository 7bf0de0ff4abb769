#pragma once
// Overlay 2: a bar per enabled element, as tall as its particle count on a slowly following scale.
#include "game/debug/DebugInfo.h"

class Simulation;

class ElementPopulationDebug : public DebugInfo
{
public:
    ElementPopulationDebug(unsigned int id, Simulation *sim_) : DebugInfo(id), sim(sim_) {}
    void Draw() override;
    float GetMaximum() const { return maxAverage; }

private:
    Simulation *sim;
    float maxAverage = 255.0f;
};
