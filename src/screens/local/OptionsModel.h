#pragma once
#include "core/Observers.h"
// The simulation options: each value is read from where it lives (the simulation, the window engine or
// the preferences) and written straight back there, so that nothing is copied that could go stale.
#include <vector>

class Client;
class GameModel;
class Simulation;
class OptionsView;

class OptionsModel
{
public:
    explicit OptionsModel(GameModel *gameModel);
    // The client holds the preferences written here; the program's own by default.
    OptionsModel(GameModel *gameModel, Client &client);
    virtual ~OptionsModel() = default;

    // Fills the view's controls at once.
    void AddObserver(OptionsView *view);

    bool GetHeatSimulation();
    void SetHeatSimulation(bool on);
    bool GetAmbientHeatSimulation();
    void SetAmbientHeatSimulation(bool on);
    bool GetNewtonianGravity();
    void SetNewtonianGravity(bool on);
    bool GetWaterEqualisation();
    void SetWaterEqualisation(bool on);
    int GetAirMode();
    void SetAirMode(int mode);
    int GetGravityMode();
    void SetGravityMode(int mode);
    int GetEdgeMode();
    void SetEdgeMode(int mode);
    int GetScale();
    void SetScale(int scale);
    bool GetResizable();
    void SetResizable(bool on);
    bool GetFullscreen();
    void SetFullscreen(bool on);
    bool GetAltFullscreen();
    void SetAltFullscreen(bool on);
    bool GetFastQuit();
    void SetFastQuit(bool on);
    bool GetShowAvatars();
    void SetShowAvatars(bool on);

private:
    void NotifySettingsChanged();

    GameModel *gameModel;
    Simulation *sim;
    Client &client;
    Observers<OptionsView> observers;
};
