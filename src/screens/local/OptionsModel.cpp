/*
 * Reads and changes the options where they live: simulation modes in the simulation, window
 * settings in the engine, and the avatar choice in the preferences. Each setter writes the value
 * and then notifies, upon which the view reads all the options again through the getters. The
 * window settings are also stored as preferences, but their getters ask the engine.
 */
#include "screens/local/OptionsModel.h"

#include "client/Client.h"
#include "game/model/GameModel.h"
#include "screens/local/OptionsView.h"
#include "sim/Simulation.h"
#include "ui/Engine.h"

OptionsModel::OptionsModel(GameModel *gameModel_) : OptionsModel(gameModel_, Client::Instance()) {}

// The game model is used right here, so it must not be null. Its simulation is fetched once and
// kept, so that object has to outlive this model.
OptionsModel::OptionsModel(GameModel *gameModel_, Client &client_)
    : gameModel(gameModel_), sim(gameModel_->GetSimulation()), client(client_)
{
}

void OptionsModel::AddObserver(OptionsView *view)
{
    observers.Add(view);
    // A new view is filled without waiting for the first change.
    view->RefreshControls(this);
}

void OptionsModel::NotifySettingsChanged()
{
    // Observers get the whole model and not the changed value, so a control shows what the getter
    // reports after the write, even if that differs from what was asked for.
    observers.Notify(&OptionsView::RefreshControls, this);
}

// The stored flag has the opposite sense: legacyHeat 0 means that heat simulation is on, so the
// setter writes 0 for true.
bool OptionsModel::GetHeatSimulation() { return sim->Modes().legacyHeat == 0; }
void OptionsModel::SetHeatSimulation(bool on)
{
    sim->SetMode(&FieldModes::legacyHeat, on ? 0 : 1);
    NotifySettingsChanged();
}

bool OptionsModel::GetAmbientHeatSimulation() { return sim->Modes().ambientHeat != 0; }
void OptionsModel::SetAmbientHeatSimulation(bool on)
{
    sim->SetMode(&FieldModes::ambientHeat, on ? 1 : 0);
    NotifySettingsChanged();
}

bool OptionsModel::GetNewtonianGravity() { return sim->Modes().newtonianGravity; }
void OptionsModel::SetNewtonianGravity(bool on)
{
    // Changes one field in a copy of all the modes, so the others keep their values. It goes
    // through SetModes because that call takes the gravity restart choice, which the SetMode calls
    // here do not pass.
    FieldModes modes = sim->Modes();
    modes.newtonianGravity = on;
    sim->SetModes(modes, GravityRestart::Always);
    NotifySettingsChanged();
}

bool OptionsModel::GetWaterEqualisation() { return sim->Modes().waterEqualisation != 0; }
void OptionsModel::SetWaterEqualisation(bool on)
{
    sim->SetMode(&FieldModes::waterEqualisation, on ? 1 : 0);
    NotifySettingsChanged();
}

int OptionsModel::GetAirMode() { return sim->Modes().airMode; }
void OptionsModel::SetAirMode(int mode)
{
    // The number comes unchanged from the view's drop-down list, from 0 for "On" to 4 for "No
    // Update".
    sim->SetMode(&FieldModes::airMode, mode);
    NotifySettingsChanged();
}

int OptionsModel::GetGravityMode() { return sim->Modes().gravityMode; }
void OptionsModel::SetGravityMode(int mode)
{
    sim->SetMode(&FieldModes::gravityMode, mode);
    NotifySettingsChanged();
}

int OptionsModel::GetEdgeMode() { return sim->Modes().edgeMode; }
void OptionsModel::SetEdgeMode(int mode)
{
    // Written through the game model, unlike the other modes, although the getter reads it from
    // the simulation.
    gameModel->SetEdgeMode(mode);
    NotifySettingsChanged();
}

int OptionsModel::GetScale() { return ui::Engine::Instance().GetScale(); }
void OptionsModel::SetScale(int scale)
{
    ui::Engine::Instance().SetScale(scale);
    // Stored beside the engine's own value; GetScale does not read it back.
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

// This option has no copy in the engine, so the preference is the only source, with true as the
// value when none is stored.
bool OptionsModel::GetShowAvatars() { return client.GetPrefBool("ShowAvatars", true); }
void OptionsModel::SetShowAvatars(bool on)
{
    client.SetPref("ShowAvatars", Json::Value(on));
    NotifySettingsChanged();
}
