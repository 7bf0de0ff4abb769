#pragma once
// Uploads the current simulation to the online service. Two forms, both created with new by the game
// screen and deleting themselves after they exit (the opener keeps no pointer):
//   new ServerSaveActivity(save, callback)        the dialog with name, description, "Publish",
//                                                  "Paused", a preview and the help and rules texts;
//   new ServerSaveActivity(save, true, callback)  the immediate re-upload of the author's own save on a
//                                                  background task, in a small "Saving to server..." window.
// The record must carry a GameSave. The callback (owned, may be null) hears of each successful upload.
// A failed dialog upload keeps the dialog open with everything typed and shows the error above it.
#include <memory>

#include "client/RequestListener.h"
#include "core/ImageBuffer.h"
#include "core/String.h"
#include "save/SaveInfo.h"
#include "ui/Task.h"
#include "ui/TaskListener.h"
#include "ui/WindowActivity.h"

namespace ui
{
class Checkbox;
class Label;
class Textbox;
}

class ServerSaveActivity : public WindowActivity, public TypedRequestListener<ImageBuffer>, public TaskListener
{
public:
    class SaveUploadedCallback
    {
    public:
        virtual ~SaveUploadedCallback() = default;
        // Its own copy of the uploaded record.
        virtual void SaveUploaded(SaveInfo save);
    };

    ServerSaveActivity(SaveInfo save, SaveUploadedCallback *callback);
    ServerSaveActivity(SaveInfo save, bool saveNow, SaveUploadedCallback *callback);
    ~ServerSaveActivity() override;

    // The Save button and Enter: the name check and the publish confirmation, then the upload.
    virtual void Save();
    virtual void OpenPublishingHelp();
    virtual void OpenRulesText();
    virtual void CheckName(String name);
    // Copies the widgets into the record and uploads it, blocking; the dialog closes only on success.
    void SendSave();
    void StampAuthorInfo();

    void Exit() override;
    void OnResponse(std::unique_ptr<ImageBuffer> result, int identifier) override;
    void NotifyDone(Task *task) override;

    const SaveInfo &GetSave() const { return save; }
    const ImageBuffer *GetThumbnail() const { return thumbnail.get(); }

    static const char *PublishingHelpText();
    static const char *RulesText();

    ui::Label *titleLabel = nullptr;
    ui::Textbox *nameField = nullptr;
    ui::Textbox *descriptionField = nullptr;
    ui::Checkbox *publishedCheckbox = nullptr;
    ui::Checkbox *pausedCheckbox = nullptr;

protected:
    void OnTick(float dt) override;
    void OnDraw() override;

private:
    class PublishConfirmation;
    void StampAuthorInfo(SaveInfo &record);

    std::unique_ptr<ImageBuffer> thumbnail;
    SaveInfo save;
    std::unique_ptr<SaveUploadedCallback> callback;
    TaskHandle uploadTask;
    // "Continue" in the publish confirmation: the upload runs on the dialog's next tick, inside its own
    // dispatch, so that a successful exit deletes the window.
    bool sendConfirmed = false;
};
