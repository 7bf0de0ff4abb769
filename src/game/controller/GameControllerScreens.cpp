// The controller's way to the other screens, saves on disk and online, the update offer, the server's
// notifications and the desktop integration. The screens themselves live in higher layers and are
// reached through the installed GameScreens.
#include <memory>

#include "client/Client.h"
#include "save/GameSave.h"
#include "save/SaveInfo.h"
#include "core/StringBuilder.h"
#include "game/windows/ElementSearchActivity.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/controller/GameScreens.h"
#include "game/view/GameView.h"
#include "game/model/Notification.h"
#include "rendering/Renderer.h"
#include "sim/Simulation.h"
#include "ui/ColourPickerActivity.h"
#include "ui/ConfirmPrompt.h"
#include "ui/ErrorMessage.h"
#include "ui/InformationMessage.h"

namespace
{
void ShowError(const String &title, const String &message)
{
    ErrorMessage::Show(title, message);
}

// A message of the online service with the address it points to.
class LinkNotification : public Notification
{
public:
    LinkNotification(GameScreens *screens_, String message, ByteString link_)
        : Notification(std::move(message)), screens(screens_), link(std::move(link_))
    {
    }
    // The address comes from the server: the opener takes http and https only.
    void Action() override { screens->OpenLink(link); }

private:
    // Borrowed from the controller, which keeps the screens, so they must outlive the
    // notification.
    GameScreens *screens;
    ByteString link;
};

// Last step of the update offer: a click on UpdateNotification shows the prompt, and the prompt's
// answer arrives here. Only result 1 starts the updater; any other leaves the game as it was.
class UpdateConfirmation : public ConfirmDialogueCallback
{
public:
    explicit UpdateConfirmation(GameController *controller_) : controller(controller_) {}
    void OnResult(PromptResult result) override
    {
        if (result == 1)
            controller->RunUpdater();
    }

private:
    GameController *controller;
};

// The message is fixed when the notification is made, but the prompt's text is built at the click,
// from whatever update info the client holds then.
class UpdateNotification : public Notification
{
public:
    UpdateNotification(GameController *controller_, Client &client_, String message)
        : Notification(std::move(message)), controller(controller_), client(client_)
    {
    }
    void Action() override
    {
        ConfirmPrompt::Show("Run Updater", GameController::UpdateConfirmationText(client.GetUpdateInfo()),
                            std::make_unique<UpdateConfirmation>(controller));
    }

private:
    GameController *controller;
    // Kept by reference from the sender in NotifyUpdateAvailable, so the client must outlive the
    // notification.
    Client &client;
};

// Carries out what GameController::Install only asks about: nothing is installed until the prompt
// returns 1.
class InstallConfirmation : public ConfirmDialogueCallback
{
public:
    explicit InstallConfirmation(Client &client_) : client(client_) {}
    void OnResult(PromptResult result) override
    {
        if (result != 1)
            return;
        // Failure comes back in the result rather than as an exception handled here; its problem
        // text is bytes, decoded from UTF-8 before it is shown.
        DesktopInstallResult installed = client.InstallDesktopIntegration();
        if (installed.installed)
            InformationMessage::Show("Success", "Installation completed", false);
        else
            ShowError("Could not install",
                      "The installation did not complete due to an error: " + installed.problem.FromUtf8());
    }

private:
    Client &client;
};

class ColourPickerCallback : public ColourPickedCallback
{
public:
    explicit ColourPickerCallback(GameModel *model_) : model(model_) {}
    void OnColourPicked(ui::Colour colour) override
    {
        // Selector and preset get the same colour, so a pick changes both together.
        model->SetColourSelectorColour(colour);
        model->SetPresetColour(colour);
    }

private:
    GameModel *model;
};

// The field as a save for uploading, with the model's pause state; null after the error was shown.
std::unique_ptr<GameSave> BuildUploadSave(GameModel *model)
{
    std::unique_ptr<GameSave> save = model->GetSimulation()->BuildSaveWhole(true);
    if (!save)
    {
        ShowError("Error", "Unable to build save.");
        return nullptr;
    }
    // Pausing is the model's state, so it is put on the save after the simulation has built it.
    // Both upload paths get it by building their save here.
    save->paused = model->GetPaused();
    return save;
}
}

void GameController::OpenSearch(String query)
{
    screens->OpenSearch(query);
}

void GameController::OpenSavePreview(int saveID, int saveDate, bool instant)
{
    screens->OpenSavePreview(saveID, saveDate, instant);
}

void GameController::OpenSavePreview()
{
    // With no save open the call does nothing. Otherwise the preview gets date 0 and is not
    // instant.
    if (SaveInfo *save = gameModel->GetSave())
        screens->OpenSavePreview(save->GetID(), 0, false);
}

void GameController::OpenLocalBrowse()
{
    screens->OpenLocalBrowse();
}

void GameController::OpenLogin()
{
    screens->OpenLogin();
}

void GameController::OpenProfile()
{
    // The account is asked of the client here, while the upload methods below ask the model. An ID
    // of 0 means nobody is logged in, and the login screen opens instead of a profile.
    const User user = client.GetAuthUser();
    if (user.ID)
        screens->OpenProfile(user.Username);
    else
        OpenLogin();
}

void GameController::OpenTags()
{
    SaveInfo *save = gameModel->GetSave();
    // A record with ID 0, such as OpenSaveWindow makes for a first upload, has no tags to edit and
    // counts as no open save. The screen gets the model's own record, not a copy.
    if (save && save->GetID())
        screens->OpenTags(save);
    else
        ShowError("Error", "No save open");
}

void GameController::OpenOptions()
{
    screens->OpenOptions();
}

void GameController::OpenRenderOptions()
{
    screens->OpenRenderOptions();
}

void GameController::ShowConsole()
{
    screens->ShowConsole();
}

void GameController::HideConsole()
{
    screens->HideConsole();
}

void GameController::OpenColourPicker()
{
    new ColourPickerActivity(gameModel->GetColourSelectorColour(), new ColourPickerCallback(gameModel));
}

void GameController::OpenStamps()
{
    screens->OpenStamps();
}

void GameController::OpenElementSearch()
{
    // The search lives in the game screen's own layer: no outside screen is needed for it.
    ElementSearchActivity::Open(this);
}

void GameController::OpenSaveWindow()
{
    const User user = gameModel->GetUser();
    // Checked before the field is built, so a user who is not logged in costs no save and sees one
    // error only.
    if (!user.ID)
    {
        ShowError("Error", "You need to login to upload saves.");
        return;
    }
    std::unique_ptr<GameSave> save = BuildUploadSave(gameModel);
    if (!save)
        return;
    // The upload screen takes its record over, so it gets a copy of the current one and the model
    // keeps its own. With no save open, a fresh record starts with zeros and the user's name.
    std::unique_ptr<SaveInfo> record;
    if (SaveInfo *current = gameModel->GetSave())
        record = std::make_unique<SaveInfo>(*current);
    else
        record = std::make_unique<SaveInfo>(0, 0, 0, 0, 0, user.Username, String());
    record->SetGameSave(std::move(save));
    // Not saved at once, so the user can still edit the upload in the window; on success it
    // carries the uploader's own vote.
    screens->OpenServerSave(std::move(record), false, true);
}

// Uploads over the open save without asking, but only when its username is the logged-in user's. A
// user with no save open, or with someone else's, gets the upload window instead; without a login
// there is only the error.
void GameController::SaveAsCurrent()
{
    const User user = gameModel->GetUser();
    SaveInfo *current = gameModel->GetSave();
    if (current && user.ID && current->GetUsername() == user.Username)
    {
        std::unique_ptr<GameSave> save = BuildUploadSave(gameModel);
        if (!save)
            return;
        auto record = std::make_unique<SaveInfo>(*current);
        record->SetGameSave(std::move(save));
        // The reverse of OpenSaveWindow's flags: upload immediately, and add no own vote.
        screens->OpenServerSave(std::move(record), true, false);
    }
    else if (user.ID)
        OpenSaveWindow();
    else
        ShowError("Error", "You need to login to upload saves.");
}

void GameController::Install()
{
    ConfirmPrompt::Show("Install Sablix",
                        ByteString("Do you wish to install Sablix on this computer?\nThis allows you to open save "
                                   "files and saves directly from the website.")
                            .WidenToString(),
                        std::make_unique<InstallConfirmation>(client));
}

// Runs once the update prompt is confirmed. The game view is told to close first, then the updater
// opens.
void GameController::RunUpdater()
{
    gameView->CloseIfCurrent();
    screens->OpenUpdater();
}

void GameController::Exit()
{
    gameView->CloseIfCurrent();
}

void GameController::LoadRenderPreset(int preset)
{
    // The number keys pass their digit, so '7' asks for preset 7, and Shift+1 with the debug HUD
    // asks for 10. A number outside the preset table is ignored, before it can index it.
    if (preset < 0 || preset >= Renderer::PresetCount)
        return;
    Renderer *ren = gameModel->GetRenderer();
    const RenderPreset &chosen = ren->Presets[preset];
    gameModel->SetInfoTip(chosen.Name);
    ren->SetRenderModes(chosen.RenderModes);
    ren->SetDisplayModes(chosen.DisplayModes);
    ren->SetColourMode(chosen.ColourMode);
}

int GameController::Record(bool record)
{
    return gameView->Record(record);
}

String GameController::UpdateConfirmationText(const UpdateInfo &info)
{
    StringBuilder text;
    text << "Are you sure you want to run the updater? Please save any changes before updating.\n\nCurrent version:\n ";
    text << "Mod version " << 1;
    text << "\nNew version:\n ";
    // Stable and beta offers are told apart by their build, snapshots by their time. Any other
    // type adds nothing after the heading, but NotifyUpdateAvailable makes no notification for
    // one.
    switch (info.Type)
    {
    case UpdateStable:
        text << info.Major << " " << info.Minor << " Stable, Build " << info.Build;
        break;
    case UpdateBeta:
        text << info.Major << " " << info.Minor << " Beta, Build " << info.Build;
        break;
    case UpdateSnapshot:
        text << "Mod version " << info.Time;
        break;
    }
    // An empty changelog leaves out its heading too.
    if (!info.Changelog.empty())
        text << "\n\nChangelog:\n" << info.Changelog;
    return text.Build();
}

void GameController::NotifyUpdateAvailable(Client *sender)
{
    const char *message = nullptr;
    switch (sender->GetUpdateInfo().Type)
    {
    case UpdateStable:
        message = "A new version is available - click here to update";
        break;
    case UpdateBeta:
        message = "A new beta is available - click here to update";
        break;
    case UpdateSnapshot:
        message = "A new mod update is available - click here to update";
        break;
    default:
        // No offer of a known type, so no notification is added.
        return;
    }
    gameModel->AddNotification(new UpdateNotification(this, *sender, message));
}

void GameController::NotifyNewNotification(Client *, std::pair<String, ByteString> notification)
{
    // The pair holds the text first and the address second. It was passed by value, so both
    // strings can be moved out.
    gameModel->AddNotification(
        new LinkNotification(screens.get(), std::move(notification.first), std::move(notification.second)));
}
