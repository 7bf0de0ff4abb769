#include "screens/local/UpdateActivity.h"

#include "client/Client.h"
#include "client/UpdatePackage.h"
#include "screens/local/UpdateDownloadTask.h"
#include "ui/Engine.h"
#include "ui/ErrorMessage.h"
#include "ui/TaskWindow.h"

#include <functional>

namespace
{
// Where a dialog asks the user to acknowledge and then runs the answer, whichever way it was given.
class AnswerCallback : public ErrorMessageCallback
{
public:
    explicit AnswerCallback(std::function<void()> answer_) : answer(std::move(answer_)) {}
    void OnDismiss() override { answer(); }

private:
    std::function<void()> answer;
};

void Ask(String title, String message, std::function<void()> answer)
{
    new ErrorMessage(std::move(title), std::move(message), new AnswerCallback(std::move(answer)));
}
}

UpdateActivity::UpdateActivity()
{
    UpdateInfo info = Client::Instance().GetUpdateInfo();
    ByteString uri = UpdatePackage::DownloadAddress(ServiceAddresses::AlternateStartupBase, info.File);
    downloadTask = new UpdateDownloadTask(uri, this, info.Build);
    downloadWindow = new TaskWindow("Downloading update...", downloadTask, true);
}

UpdateActivity::~UpdateActivity() = default;

void UpdateActivity::NotifyDone(Task *sender)
{
    if (!sender->Succeeded())
        return;
    // Reaching here means the new program is in place but did not take over the process.
    Ask("Update installed", "The new version is installed but could not be started.\nPlease start the program again.",
        [this] { Exit(); });
}

void UpdateActivity::NotifyError(Task *sender)
{
    Ask("Autoupdate failed",
        String("Please go online to manually download a newer version.\nError: ") + sender->GetError(),
        [this] { Exit(); });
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
