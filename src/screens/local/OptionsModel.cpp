#include "screens/local/OptionsModel.h"

#include "client/Client.h"
#include "game/model/GameModel.h"
#include "screens/local/OptionsView.h"
#include "sim/Air.h"
#include "sim/NewtonianGravity.h"
#include "sim/Simulation.h"
#include "ui/Engine.h"

OptionsModel::OptionsModel(GameModel *gameModel_) : OptionsModel(gameModel_, Client::Instance()) {}

OptionsModel::OptionsModel(GameModel *gameModel_, Client &client_)
    : gameModel(gameModel_), sim(gameModel_->GetSimulation()), client(client_)
{
}

void OptionsModel::AddObserver(OptionsView *view)
{
    observers.Add(view);
    view->RefreshControls(this);
}

void OptionsModel::NotifySettingsChanged()
{
    observers.Notify(&OptionsView::RefreshControls, this);
}

bool OptionsModel::GetHeatSimulation() { return sim->legacyHeat == 0; }
void OptionsModel::SetHeatSimulation(bool on)
{
    sim->legacyHeat = on ? 0 : 1;
    NotifySettingsChanged();
}

bool OptionsModel::GetAmbientHeatSimulation() { return sim->ambientHeatEnabled != 0; }
void OptionsModel::SetAmbientHeatSimulation(bool on)
{
    sim->ambientHeatEnabled = on ? 1 : 0;
    NotifySettingsChanged();
}

bool OptionsModel::GetNewtonianGravity() { return sim->gravity->workerRunning != 0; }
void OptionsModel::SetNewtonianGravity(bool on)
{
    if (on)
        sim->gravity->StartWorker();
    else
        sim->gravity->StopWorker();
    // A hand-over with the worker replaces the grids the simulation reads.
    sim->RefreshGravityPointers();
    NotifySettingsChanged();
}

bool OptionsModel::GetWaterEqualisation() { return sim->waterEqualisation != 0; }
void OptionsModel::SetWaterEqualisation(bool on)
{
    sim->waterEqualisation = on ? 1 : 0;
    NotifySettingsChanged();
}

int OptionsModel::GetAirMode() { return gameModel->GetSimulation()->air->airMode; }
void OptionsModel::SetAirMode(int mode)
{
    sim->air->airMode = mode;
    NotifySettingsChanged();
}

int OptionsModel::GetGravityMode() { return gameModel->GetSimulation()->gravityMode; }
void OptionsModel::SetGravityMode(int mode)
{
    sim->gravityMode = mode;
    NotifySettingsChanged();
}

int OptionsModel::GetEdgeMode() { return gameModel->GetSimulation()->edgeMode; }
void OptionsModel::SetEdgeMode(int mode)
{
    gameModel->SetEdgeMode(mode);
    NotifySettingsChanged();
}

int OptionsModel::GetScale() { return ui::Engine::Instance().GetScale(); }
void OptionsModel::SetScale(int scale)
{
    ui::Engine::Instance().SetScale(scale);
    client.SetPref("Scale", Json::Value(scale));
    NotifySettingsChanged();
}

bool OptionsModel::GetResizable() { return ui::Engine::Instance().GetResizable(); }
void OptionsModel::SetResizable(bool on)
{
    ui::Engine::Instance().SetResizable(on);
    client.SetPref("Resizable", Json::Value(on));
    NotifySettingsChanged();
}

bool OptionsModel::GetFullscreen() { return ui::Engine::Instance().GetFullscreen(); }
void OptionsModel::SetFullscreen(bool on)
{
    ui::Engine::Instance().SetFullscreen(on);
    client.SetPref("Fullscreen", Json::Value(on));
    NotifySettingsChanged();
}

bool OptionsModel::GetAltFullscreen() { return ui::Engine::Instance().GetAltFullscreen(); }
void OptionsModel::SetAltFullscreen(bool on)
{
    ui::Engine::Instance().SetAltFullscreen(on);
    client.SetPref("AltFullscreen", Json::Value(on));
    NotifySettingsChanged();
}

bool OptionsModel::GetFastQuit() { return ui::Engine::Instance().GetFastQuit(); }
void OptionsModel::SetFastQuit(bool on)
{
    ui::Engine::Instance().SetFastQuit(on);
    client.SetPref("FastQuit", Json::Value(on));
    NotifySettingsChanged();
}

bool OptionsModel::GetShowAvatars() { return client.GetPrefBool("ShowAvatars", true); }
void OptionsModel::SetShowAvatars(bool on)
{
    client.SetPref("ShowAvatars", Json::Value(on));
    NotifySettingsChanged();
}
