#include "screens/local/UpdateActivity.h"

#include "client/Client.h"
#include "client/UpdatePackage.h"
#include "screens/local/UpdateDownloadTask.h"
#include "ui/ConfirmPrompt.h"
#include "ui/Engine.h"
#include "ui/ErrorMessage.h"
#include "ui/TaskWindow.h"

namespace
{
class DismissCallback : public ErrorMessageCallback
{
public:
    explicit DismissCallback(UpdateActivity *activity_) : activity(activity_) {}
    void OnDismiss() override { activity->Exit(); }

private:
    UpdateActivity *activity;
};
}

UpdateActivity::UpdateActivity()
{
    UpdateInfo info = Client::Instance().GetUpdateInfo();
    const ByteString updateBase = ByteString(ServiceAddresses::UpdateHost) + ServiceAddresses::UpdateFolder;
    ByteString uri = UpdatePackage::DownloadAddress(updateBase, info.File);
    auto task = MakeTask<UpdateDownloadTask>(uri, this, info.Build);
    downloadTask = task.get();
    downloadWindow = new TaskWindow("Downloading update...", std::move(task), true);
}

UpdateActivity::~UpdateActivity() = default;

void UpdateActivity::NotifyDone(Task *sender)
{
    if (!sender->Succeeded())
        return;
    // Reaching here means the new program is in place but did not take over the process.
    ErrorMessage::Show("Update installed",
                       "The new version is installed but could not be started.\nPlease start the program again.",
                       std::make_unique<DismissCallback>(this));
}

void UpdateActivity::NotifyError(Task *sender)
{
    // A prompt's callback, not the error message's one that bears the same name (hence the silenced
    // shadowing warning): whichever way the prompt is answered, the program ends.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
    class ErrorMessageCallback : public ConfirmDialogueCallback
    {
    public:
        explicit ErrorMessageCallback(UpdateActivity *activity_) : activity(activity_) {}
        void OnResult(PromptResult) override { activity->Exit(); }

    private:
        UpdateActivity *activity;
    };
#pragma GCC diagnostic pop
    ConfirmPrompt::Show("Autoupdate failed",
                        String("Please go online to manually download a newer version.\nError: ") + sender->GetError(),
                        std::make_unique<ErrorMessageCallback>(this));
}

void UpdateActivity::Exit()
{
    // A window flagged for deletion goes only at the end of one of its own dispatches, and the closed
    // task window gets none any more.
    if (downloadWindow->CloseIfCurrent())
        downloadWindow->DeleteNow();
    ui::Engine::Instance().Exit();
    delete this;
}
