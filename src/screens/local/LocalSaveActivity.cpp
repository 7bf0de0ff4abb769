/*
 * Runs the save window: it takes a name, builds the path, asks before overwriting, and then
 * serialises and writes the save with its author record. Save goes straight to StoreFile when no
 * file has that name; otherwise the prompt's answer is parked by StoreAfterConfirmation and OnTick
 * does the write. A failure shows a message and leaves the window open for another try, while
 * success calls the callback and then closes it. The thumbnail is requested on opening and arrives
 * separately in OnResponse.
 */
#include "screens/local/LocalSaveActivity.h"

#include "client/Client.h"
#include "save/GameSave.h"
#include "client/RequestBroker.h"
#include "core/ImageBuffer.h"
#include "graphics/Graphics.h"
#include "ui/Button.h"
#include "ui/ConfirmPrompt.h"
#include "ui/ErrorMessage.h"
#include "ui/Label.h"
#include "ui/Textbox.h"

#include <ctime>

// Empty by default, so a callback that has no use for the file need not override it.
void FileSavedCallback::FileSaved(SaveFile *) {}

class LocalSaveActivity::SaveAction : public ui::ButtonAction
{
public:
    explicit SaveAction(LocalSaveActivity *activity_) : activity(activity_) {}
    void OnAction(ui::Button *) override { activity->Save(); }

private:
    LocalSaveActivity *activity;
};

class LocalSaveActivity::CancelAction : public ui::ButtonAction
{
public:
    explicit CancelAction(LocalSaveActivity *activity_) : activity(activity_) {}
    void OnAction(ui::Button *) override { activity->Exit(); }

private:
    LocalSaveActivity *activity;
};

LocalSaveActivity::LocalSaveActivity(SaveFile save_, FileSavedCallback *callback_)
    : LocalSaveActivity(std::move(save_), callback_, Client::Instance())
{
}

LocalSaveActivity::LocalSaveActivity(SaveFile save_, FileSavedCallback *callback_, Client &client_)
    : WindowActivity(ui::Point(-1, -1), ui::Point(220, 200)), save(save_), callback(callback_), client(client_)
{
    auto *title = &Add<ui::Label>(ui::Point(4, 5), ui::Point(size.x - 8, 16), String("Save to computer:"));
    title->style.horizontalAlign = 0;
    title->style.verticalAlign = 1;
    title->textColour = ui::Colour(140, 140, 255, 255);

    nameBox = &Add<ui::Textbox>(ui::Point(8, 25), ui::Point(size.x - 16, 16), save.GetDisplayName(), String("[filename]"));
    nameBox->style.horizontalAlign = 0;
    nameBox->style.verticalAlign = 1;
    SetFocus(nameBox);

    auto *cancel = &Add<ui::Button>(ui::Point(0, size.y - 16), ui::Point(size.x - 75, 16), String("Cancel"));
    cancel->style.horizontalAlign = 0;
    cancel->style.verticalAlign = 1;
    cancel->style.borderNormal = ui::Colour(200, 200, 200, 255);
    cancel->SetAction(new CancelAction(this));
    SetCancelButton(cancel);

    // The button starts at 144 and Cancel ends at 145, so the borders of the two overlap by one
    // pixel.
    auto *ok = &Add<ui::Button>(ui::Point(size.x - 76, size.y - 16), ui::Point(76, 16), String("Save"));
    ok->style.horizontalAlign = 0;
    ok->style.verticalAlign = 1;
    ok->style.textNormal = ui::Colour(140, 140, 255, 255);
    ok->SetAction(new SaveAction(this));
    SetOkayButton(ok);

    // The window passes itself as the listener for the answer; with no game save there is nothing
    // to render, and the window works without a thumbnail.
    if (save.GetGameSave())
        RequestBroker::Instance().RenderThumbnail(save.GetGameSave(), true, false, size.x - 16, -1, this);
}

LocalSaveActivity::~LocalSaveActivity()
{
    // The request may still be pending when the window goes. Without this its answer would be
    // delivered to a deleted object.
    RequestBroker::Instance().DetachRequestListener(this);
}

void LocalSaveActivity::Save()
{
    String text = nameBox->GetText();
    if (text.empty())
    {
        ErrorMessage::Show(String("Error"), String("You must specify a filename."));
        return;
    }
    ByteString finalFileName = ByteString("Saves") + "/" + text.ToUtf8() + ".kvs";
    // The new names are set before the overwrite question, so the callback gets a save with the
    // right names whichever way StoreFile is reached.
    save.SetDisplayName(text);
    save.SetFileName(finalFileName);

    if (client.FileExists(finalFileName))
    {
        class FileOverwriteConfirmation : public ConfirmDialogueCallback
        {
        public:
            FileOverwriteConfirmation(LocalSaveActivity *activity_, ByteString fileName_)
                : activity(activity_), fileName(std::move(fileName_)) {}
            void OnResult(PromptResult result) override
            {
                // Only the result 1 leads to a write; with another answer the window stays open
                // and the name can be changed.
                if (result == 1)
                    activity->StoreAfterConfirmation(fileName);
            }

        private:
            LocalSaveActivity *activity;
            ByteString fileName;
        };
        // The prompt owns the confirmation object, which keeps a plain pointer to this window, so
        // the window has to outlive the prompt's answer.
        ConfirmPrompt::Show(String("Overwrite file"),
                            String("Are you sure you wish to overwrite\n") + finalFileName.FromUtf8(true),
                            std::make_unique<FileOverwriteConfirmation>(this, finalFileName));
        return;
    }
    StoreFile(finalFileName);
}

void LocalSaveActivity::StoreFile(ByteString path)
{
    GameSave *gameSave = save.GetGameSave();
    // Without a save there is nothing to write; the game screen always hands one.
    if (!gameSave)
    {
        ErrorMessage::Show(String("Error"), String("Unable to serialize game data."));
        return;
    }
    // The folder has to exist before WriteFile below can put a file in it.
    client.MakeDirectory("Saves");

    Json::Value localSaveInfo(Json::objectValue);
    localSaveInfo["type"] = "localsave";
    localSaveInfo["username"] = std::string(client.GetAuthUser().Username);
    localSaveInfo["title"] = std::string(path);
    localSaveInfo["date"] = Json::Int64(time(nullptr));
    client.MergeAuthorInfo(localSaveInfo);
    // Attached before Serialise, which works from this same object. The game save keeps the record
    // even when a later step fails.
    gameSave->authors = localSaveInfo;

    std::vector<char> bytes;
    try
    {
        bytes = gameSave->Serialise();
    }
    catch (const std::exception &)
    {
        // An exception is turned into an empty result, so both kinds of failure meet in the one
        // test below and no file is written.
        bytes.clear();
    }
    if (bytes.empty())
    {
        ErrorMessage::Show(String("Error"), String("Unable to serialize game data."));
        return;
    }
    // WriteFile answers true when the write failed.
    ByteString failure;
    if (client.WriteFile(bytes, path, &failure))
    {
        ErrorMessage::Show(String("Error"), "Unable to write save file.\n" + failure.FromUtf8(true));
        return;
    }
    // The callback is lent a pointer to this window's own save, so it has to run before Exit
    // starts the closing. There may be no callback at all.
    if (callback)
        callback->FileSaved(&save);
    Exit();
}

void LocalSaveActivity::StoreAfterConfirmation(ByteString path)
{
    confirmedPath = std::move(path);
    hasConfirmedPath = true;
}

void LocalSaveActivity::OnTick(float)
{
    if (!hasConfirmedPath)
        return;
    // Cleared before the write, so that a failed write shows its message once and is not tried
    // again on every tick.
    hasConfirmedPath = false;
    StoreFile(confirmedPath);
}

void LocalSaveActivity::OnResponse(std::unique_ptr<ImageBuffer> result, int)
{
    // The window now owns the image; until it arrives, OnDraw leaves the picture and its frame
    // out.
    thumbnail = std::move(result);
}

void LocalSaveActivity::OnDraw()
{
    Graphics *g = Surface();
    if (!g)
        return;
    g->DrawRGBAImage(Graphics::SaveSymbol(), 0, 0, 0.7f);
    // Clears slightly more than the frame drawn next: 2 pixels beyond it on the left and top, and
    // 1 on the right and bottom.
    g->ClearRect(position.x - 2, position.y - 2, size.x + 3, size.y + 3);
    g->DrawRect(position.x, position.y, size.x, size.y, 255, 255, 255, 255);
    if (thumbnail)
    {
        // Centres the picture: one 100 wide in the 220 wide window starts 60 from the left. The 45
        // puts it just below the name box, which ends at 41.
        int x = position.x + (size.x - thumbnail->width) / 2;
        int y = position.y + 45;
        g->DrawImage(thumbnail.get(), x, y, 255);
        g->DrawRect(x, y, thumbnail->width, thumbnail->height, 180, 180, 180, 255);
    }
}
