/*
 * Ties the options window to its model: the constructor makes both, and each setter hands a
 * control's value to the model, which then refreshes the view. The controller owns the view, the
 * model and the callback and deletes them in its destructor. Exit only closes the window and
 * reports it, so the objects live on until the controller is deleted.
 */
#include "screens/local/OptionsController.h"

#include "client/Client.h"
#include "screens/ControllerCallback.h"
#include "screens/local/OptionsModel.h"
#include "screens/local/OptionsView.h"

OptionsController::OptionsController(GameModel *gameModel_, ControllerCallback *callback_)
    : OptionsController(gameModel_, callback_, Client::Instance())
{
}

OptionsController::OptionsController(GameModel *gameModel_, ControllerCallback *callback_, Client &client)
    : gameModel(gameModel_), callback(callback_)
{
    view = new OptionsView();
    model = new OptionsModel(gameModel, client);
    // This fills the controls at once, so they show the current settings before the view can pass
    // a change to this controller.
    model->AddObserver(view);
    view->AttachController(this);
}

OptionsController::~OptionsController()
{
    // Covers a controller that is deleted without Exit; the window has to be closed before its
    // memory goes.
    view->CloseIfCurrent();
    delete model;
    delete view;
    delete callback;
}

ui::Window *OptionsController::GetView() { return view; }

void OptionsController::SetHeatSimulation(bool on) { model->SetHeatSimulation(on); }
void OptionsController::SetAmbientHeatSimulation(bool on) { model->SetAmbientHeatSimulation(on); }
void OptionsController::SetNewtonianGravity(bool on) { model->SetNewtonianGravity(on); }
void OptionsController::SetWaterEqualisation(bool on) { model->SetWaterEqualisation(on); }
void OptionsController::SetAirMode(int mode) { model->SetAirMode(mode); }
void OptionsController::SetGravityMode(int mode) { model->SetGravityMode(mode); }
void OptionsController::SetEdgeMode(int mode) { model->SetEdgeMode(mode); }
void OptionsController::SetScale(int scale) { model->SetScale(scale); }
void OptionsController::SetResizable(bool on) { model->SetResizable(on); }
void OptionsController::SetFullscreen(bool on) { model->SetFullscreen(on); }
void OptionsController::SetAltFullscreen(bool on) { model->SetAltFullscreen(on); }
void OptionsController::SetFastQuit(bool on) { model->SetFastQuit(on); }
void OptionsController::SetShowAvatars(bool on) { model->SetShowAvatars(on); }

void OptionsController::Exit()
{
    view->CloseIfCurrent();
    if (callback)
        callback->ControllerExit();
    // Written after the callback returns, so ControllerExit must not delete this controller.
    HasExited = true;
}
