/*
 * Uploads a save to the server by one of two routes, chosen by the constructor. The first builds a
 * dialog: Save checks the name and the author, asks before another user's work is published, and
 * SendSave uploads within the call. The second shows a small window and runs SaveUploadTask, which
 * OnTick polls until NotifyDone reports the end. A yes in the prompt only sets sendConfirmed,
 * which OnTick picks up. Both routes stamp author information on the record before it goes out.
 */
#include "screens/online/ServerSaveActivity.h"

#include <ctime>

#include <json/json.h>

#include "client/Client.h"
#include "save/GameSave.h"
#include "client/RequestBroker.h"
#include "core/ImageBuffer.h"
#include "graphics/Graphics.h"
#include "ui/Button.h"
#include "ui/Checkbox.h"
#include "ui/ConfirmPrompt.h"
#include "ui/ErrorMessage.h"
#include "ui/InformationMessage.h"
#include "ui/Label.h"
#include "ui/SaveIDMessage.h"
#include "ui/Task.h"
#include "ui/Textbox.h"

namespace
{
constexpr ui::Colour InfoColour(140, 140, 255);

// Works on its own copy of the record, so that it shares nothing with the window but the client.
class SaveUploadTask : public Task
{
public:
    explicit SaveUploadTask(SaveInfo save_) : save(std::move(save_)) {}

protected:
    void BeforeStart() override {}
    void AfterFinish() override {}
    bool Work() override
    {
        SetProgress(-1);
        return Client::Instance().UploadSave(save) == CallOk;
    }

private:
    SaveInfo save;
};

// This and the next four classes forward a widget's event to one method of the activity, which
// they point to without owning.
class CancelAction : public ui::ButtonAction
{
public:
    explicit CancelAction(ServerSaveActivity *a) : activity(a) {}
    void OnAction(ui::Button *) override { activity->Exit(); }
    ServerSaveActivity *activity;
};

class SaveAction : public ui::ButtonAction
{
public:
    explicit SaveAction(ServerSaveActivity *a) : activity(a) {}
    void OnAction(ui::Button *) override { activity->Save(); }
    ServerSaveActivity *activity;
};

class PublishingAction : public ui::ButtonAction
{
public:
    explicit PublishingAction(ServerSaveActivity *a) : activity(a) {}
    void OnAction(ui::Button *) override { activity->OpenPublishingHelp(); }
    ServerSaveActivity *activity;
};

class RulesAction : public ui::ButtonAction
{
public:
    explicit RulesAction(ServerSaveActivity *a) : activity(a) {}
    void OnAction(ui::Button *) override { activity->OpenRulesText(); }
    ServerSaveActivity *activity;
};

class NameChangedAction : public ui::TextboxAction
{
public:
    explicit NameChangedAction(ServerSaveActivity *a) : activity(a) {}
    void OnTextChanged(ui::Textbox *sender) override { activity->CheckName(sender->GetText()); }
    ServerSaveActivity *activity;
};

std::unique_ptr<ui::Button> MakeButton(ui::Point position, ui::Point size, String text, int align, bool infoColour,
                                       ui::ButtonAction *action)
{
    auto button = std::make_unique<ui::Button>(position, size, std::move(text));
    button->style.horizontalAlign = align;
    button->style.verticalAlign = 1;
    if (infoColour)
        button->style.textNormal = InfoColour;
    button->SetAction(action);
    return button;
}
}

// Sets a flag instead of sending from inside the prompt's callback; an answer other than 1 leaves
// the dialog open with nothing sent.
class ServerSaveActivity::PublishConfirmation : public ConfirmDialogueCallback
{
public:
    explicit PublishConfirmation(ServerSaveActivity *a) : activity(a) {}
    void OnResult(PromptResult result) override
    {
        if (result == 1)
            activity->sendConfirmed = true;
    }
    ServerSaveActivity *activity;
};

void ServerSaveActivity::SaveUploadedCallback::SaveUploaded(SaveInfo) {}

ServerSaveActivity::ServerSaveActivity(SaveInfo save_, SaveUploadedCallback *callback_)
    : WindowActivity(ui::Point(-1, -1), ui::Point(440, 200)), save(std::move(save_)), callback(callback_)
{
    RequestBroker::Instance().AttachRequestListener(this);
    const int W = size.x, H = size.y;

    titleLabel = &Add<ui::Label>(ui::Point(4, 5), ui::Point(W / 2 - 8, 16), String());
    titleLabel->style.horizontalAlign = 0;
    titleLabel->style.verticalAlign = 1;
    titleLabel->textColour = InfoColour;
    CheckName(save.GetName());

    auto *previewLabel = &Add<ui::Label>(ui::Point(W / 2 + 4, 5), ui::Point(W / 2 - 8, 16), "Preview:");
    previewLabel->style.horizontalAlign = 0;
    previewLabel->style.verticalAlign = 1;
    previewLabel->textColour = InfoColour;

    nameField = &Add<ui::Textbox>(ui::Point(8, 25), ui::Point(W / 2 - 16, 16), save.GetName(), "[save name]");
    nameField->style.horizontalAlign = 0;
    nameField->style.verticalAlign = 1;
    nameField->SetTextChangedAction(new NameChangedAction(this));
    SetFocus(nameField);

    descriptionField = &Add<ui::Textbox>(ui::Point(8, 65), ui::Point(W / 2 - 16, H - 85), save.GetDescription(),
                                         "[save description]");
    descriptionField->SetWordWrap(true);
    descriptionField->SetMaxLength(254);
    descriptionField->style.horizontalAlign = 0;
    descriptionField->style.verticalAlign = 0;

    const ByteString me = Client::Instance().GetAuthUser().Username;
    publishedCheckbox = &Add<ui::Checkbox>(ui::Point(8, 45), ui::Point(W / 2 - 80, 16), "Publish");
    // Somebody else's save starts unticked even if it is public, so publishing it under the user's
    // own name takes a deliberate tick.
    publishedCheckbox->checked = me == save.GetUsername() && save.GetPublished();

    pausedCheckbox = &Add<ui::Checkbox>(ui::Point(160, 45), ui::Point(55, 16), "Paused");
    pausedCheckbox->checked = save.GetGameSave() && save.GetGameSave()->paused;

    SetCancelButton(&Add(MakeButton(ui::Point(0, H - 16), ui::Point(W / 2 - 75, 16), "Cancel", 0, false,
                                    new CancelAction(this))));
    SetOkayButton(&Add(MakeButton(ui::Point(W / 2 - 76, H - 16), ui::Point(76, 16), "Save", 0, true,
                                  new SaveAction(this))));
    Add(MakeButton(ui::Point(W * 3 / 4 - 75, H - 42), ui::Point(150, 16), "Publishing Info", 1, true,
                   new PublishingAction(this)));
    Add(MakeButton(ui::Point(W * 3 / 4 - 75, H - 22), ui::Point(150, 16), "Save Uploading Rules", 1, true,
                   new RulesAction(this)));

    // The picture comes back later through OnResponse, which is why the activity registered as a
    // listener above; without simulation data none is asked for.
    if (save.GetGameSave())
        RequestBroker::Instance().RenderThumbnail(save.GetGameSave(), false, true, W / 2 - 16, -1, this);
}

// The unnamed bool only tells this constructor from the other. The fields that CheckName, Save and
// SendSave read are not built here, so those methods belong to the dialog alone.
ServerSaveActivity::ServerSaveActivity(SaveInfo save_, bool, SaveUploadedCallback *callback_)
    : WindowActivity(ui::Point(-1, -1), ui::Point(200, 50)), save(std::move(save_)), callback(callback_)
{
    RequestBroker::Instance().AttachRequestListener(this);
    auto *label = &Add<ui::Label>(ui::Point(0, 0), size, "Saving to server...");
    label->style.horizontalAlign = 1;
    label->style.verticalAlign = 1;
    label->textColour = InfoColour;

    // Stamped before the task takes its copy of the record, or the upload would go without the
    // author information.
    StampAuthorInfo();
    uploadTask = MakeTask<SaveUploadTask>(save);
    uploadTask->SetListener(this);
    uploadTask->Start();
}

// Leaves the broker first, so that a thumbnail finishing late is not delivered to a destroyed
// window.
ServerSaveActivity::~ServerSaveActivity()
{
    RequestBroker::Instance().DetachRequestListener(this);
    uploadTask.reset();
}

void ServerSaveActivity::Exit()
{
    WindowActivity::Exit();
}

// The heading speaks of modifying only if the typed name is unchanged and the user owns the save.
// For the owner of "Bridge", typing "Bridge 2" switches to the upload heading and typing it back
// restores the first.
void ServerSaveActivity::CheckName(String name)
{
    const bool modify = !name.empty() && name == save.GetName() &&
                        Client::Instance().GetAuthUser().Username == save.GetUsername();
    titleLabel->SetText(modify ? "Modify simulation properties:" : "Upload new simulation:");
}

void ServerSaveActivity::Save()
{
    if (nameField->GetText().empty())
    {
        ErrorMessage::Show("Error", "You must specify a save name.");
        return;
    }
    // Only publishing another user's save needs a yes; uploading it unpublished goes straight on.
    // The answer comes after this method has returned, so nothing is sent here.
    if (Client::Instance().GetAuthUser().Username != save.GetUsername() && publishedCheckbox->checked)
    {
        ConfirmPrompt::Show("Publish",
                            String("This save was created by ") + save.GetUsername().FromUtf8() +
                                ", you're about to publish this under your own name; If you haven't been given "
                                "permission by the author to do so, please uncheck the publish box, otherwise "
                                "continue",
                            std::make_unique<PublishConfirmation>(this));
        return;
    }
    SendSave();
}

void ServerSaveActivity::SendSave()
{
    // The upload goes out from a copy: a refused one leaves the dialog's record, and so its author check
    // and heading, as they were.
    Client &client = Client::Instance();
    SaveInfo upload(save);
    upload.SetName(nameField->GetText());
    upload.SetDescription(descriptionField->GetText());
    upload.SetPublished(publishedCheckbox->checked);
    upload.SetUsername(client.GetAuthUser().Username);
    // Cleared so that the ID shown after the upload is one UploadSave put there, not that of the
    // save opened.
    upload.SetID(0);
    if (upload.GetGameSave())
        upload.GetGameSave()->paused = pausedCheckbox->checked;
    // Comes after the edits above because it reads the ID, name, description and published flag
    // out of the record; the ID noted on this route is therefore 0.
    StampAuthorInfo(upload);
    if (client.UploadSave(upload) != CallOk)
    {
        ErrorMessage::Show("Error", String("Upload failed with error:\n") + client.GetLastError());
        return;
    }
    Exit();
    if (callback)
    {
        SaveIDMessage::Show(upload.GetID());
        callback->SaveUploaded(upload);
    }
}

void ServerSaveActivity::StampAuthorInfo()
{
    StampAuthorInfo(save);
}

// Describes the record in JSON, gives that to the client to merge and stores it in the simulation
// data, if there is some. The user name is that of whoever is logged in, not the record's, and the
// date is in seconds.
void ServerSaveActivity::StampAuthorInfo(SaveInfo &record)
{
    Json::Value info(Json::objectValue);
    info["type"] = "save";
    info["id"] = record.GetID();
    info["username"] = std::string(Client::Instance().GetAuthUser().Username);
    info["title"] = std::string(record.GetName().ToUtf8());
    info["description"] = std::string(record.GetDescription().ToUtf8());
    info["published"] = record.GetPublished() ? 1 : 0;
    info["date"] = Json::UInt64(std::time(nullptr));
    Client::Instance().MergeAuthorInfo(info);
    if (record.GetGameSave())
        record.GetGameSave()->authors = info;
}

void ServerSaveActivity::OpenPublishingHelp()
{
    InformationMessage::Show("Publishing Info", PublishingHelpText(), true);
}

void ServerSaveActivity::OpenRulesText()
{
    InformationMessage::Show("Save Uploading Rules", RulesText(), true);
}

// Takes the picture over; a null result leaves OnDraw without a preview.
void ServerSaveActivity::OnResponse(std::unique_ptr<ImageBuffer> result, int)
{
    thumbnail = std::move(result);
}

// Serves the background upload alone. On failure the progress window is closed before the error is
// shown, so the message does not open over it.
void ServerSaveActivity::NotifyDone(Task *task)
{
    if (task->Succeeded())
    {
        if (callback)
            callback->SaveUploaded(save);
        Exit();
    }
    else
    {
        Exit();
        ErrorMessage::Show("Error", Client::Instance().GetLastError());
    }
}

void ServerSaveActivity::OnTick(float)
{
    if (sendConfirmed)
    {
        // Cleared before sending: a failed upload keeps the dialog open, and a flag still set
        // would send again on every tick.
        sendConfirmed = false;
        SendSave();
        return;
    }
    // Null in the dialog, which uploads without a task.
    if (uploadTask)
        uploadTask->Poll();
}

void ServerSaveActivity::OnDraw()
{
    Graphics *g = Surface();
    g->DrawRGBAImage(Graphics::UploadSymbol(), -10, 0, 0.7f);
    g->ClearRect(position.x - 2, position.y - 2, size.x + 3, size.y + 3);
    g->DrawRect(position.x, position.y, size.x, size.y, 255, 255, 255, 255);
    // Tells the two windows apart by width: the 440 wide dialog gets a line between its halves,
    // the 200 wide one does not.
    if (size.x > 220)
        g->DrawLine(position.x + size.x / 2 - 1, position.y, position.x + size.x / 2 - 1,
                    position.y + size.y - 1, 255, 255, 255, 255);
    if (thumbnail)
    {
        // Centres the picture in the right half: in the 440 wide dialog one 204 wide lands 220 +
        // (220 - 204) / 2 = 228 from the left edge.
        const int x = position.x + size.x / 2 + (size.x / 2 - thumbnail->width) / 2, y = position.y + 25;
        g->DrawImage(thumbnail.get(), x, y, 255);
        g->DrawRect(x, y, thumbnail->width, thumbnail->height, 180, 180, 180, 255);
    }
}
