#pragma once
// The window that writes the field to "Saves/<name>.kvs": a thumbnail, a name box, an overwrite
// question, and the author record of a local save. The opener creates it with new and keeps no pointer;
// it deletes itself after it closed.
#include "client/RequestListener.h"
#include "core/ImageBuffer.h"
#include "save/SaveFile.h"
#include "ui/WindowActivity.h"

#include <memory>

class Client;
namespace ui
{
class Textbox;
}

class FileSavedCallback
{
public:
    virtual ~FileSavedCallback() = default;
    // After a successful write; the file is the window's own, so the callee copies what it keeps.
    virtual void FileSaved(SaveFile *file);
};

class LocalSaveActivity : public WindowActivity, public TypedRequestListener<ImageBuffer>
{
public:
    LocalSaveActivity(SaveFile save, FileSavedCallback *callback);
    // The client holds the author records and writes the file; the program's own by default.
    LocalSaveActivity(SaveFile save, FileSavedCallback *callback, Client &client);
    ~LocalSaveActivity() override;

    virtual void Save();
    void StoreFile(ByteString path);
    // The rendered thumbnail.
    void OnResponse(std::unique_ptr<ImageBuffer> result, int identifier) override;

    ui::Textbox *GetNameBox() const { return nameBox; }
    const ImageBuffer *GetThumbnail() const { return thumbnail.get(); }

    class SaveAction;
    class CancelAction;

    // The overwrite prompt's "Continue" arrives in an event of the prompt, where this window cannot
    // delete itself after the write; the write runs on the window's next tick instead.
    void StoreAfterConfirmation(ByteString path);

protected:
    void OnDraw() override;
    void OnTick(float dt) override;

private:
    SaveFile save;
    std::unique_ptr<ImageBuffer> thumbnail;
    ui::Textbox *nameBox;
    std::unique_ptr<FileSavedCallback> callback;
    Client &client;
    ByteString confirmedPath;
    bool hasConfirmedPath = false;
};
