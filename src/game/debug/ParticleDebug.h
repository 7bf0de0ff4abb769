#pragma once
// Overlay 8: steps the simulation particle by particle with F (Alt: to the next particle, Shift: up to
// the particle under the cursor, plain: to the end of the frame, or one frame when none is in progress).
// It draws nothing.
#include "game/debug/DebugInfo.h"

class Simulation;
class GameModel;
class GameController;

class ParticleDebug : public DebugInfo
{
public:
    ParticleDebug(unsigned int id, Simulation *sim_, GameModel *model_) : DebugInfo(id), sim(sim_), model(model_) {}
    // Mode 0: to the next particle in use; mode 1: up to the particle at the field point.
    void Debug(int mode, int x, int y);
    bool KeyPress(int key, int scan, bool shift, bool ctrl, bool alt, ui::Point mouse) override;

    // The four overlays of the game screen, in their drawing order, added to the controller.
    static void AddAll(GameController *controller);

private:
    Simulation *sim;
    GameModel *model;
};
