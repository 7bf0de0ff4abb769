/*
 * Starts the downloads on construction and then waits for the view's ticks: Update has the model
 * collect finished replies and closes the window by itself once opening was asked for and the save
 * has been parsed. User actions go to the client or the model, and failures are shown as error
 * windows. Closing removes the window, sets HasExited and runs the callback; the model and view
 * live on until the destructor.
 */
#include "screens/online/PreviewController.h"

#include "client/ClientOnline.h"
#include "save/SaveInfo.h"
#include "screens/ControllerCallback.h"
#include "screens/online/PreviewModel.h"
#include "screens/online/PreviewView.h"
#include "ui/DesktopOpener.h"
#include "ui/ErrorMessage.h"
#include "ui/InformationMessage.h"

PreviewOpeners &PreviewOpeners::Instance()
{
    static PreviewOpeners openers;
    return openers;
}

PreviewController::PreviewController(int saveID_, int saveDate_, bool instant, ControllerCallback *callback_)
    : saveID(saveID_), saveDate(saveDate_)
{
    previewModel = new PreviewModel();
    view = new PreviewView();
    previewModel->AddObserver(view);
    view->AttachController(this);
    // Must precede FetchSave, which leaves out the comment request when the save is to be opened
    // at once.
    previewModel->SetOpenRequested(instant);
    previewModel->FetchSave(saveID, saveDate);
    Client &client = Client::Instance();
    if (client.GetAuthUser().ID)
        previewModel->SetCommentBoxEnabled(true);
    client.AddListener(this);
    callback.reset(callback_);
}

// Date 0 stands for the undated save: the model then asks for addresses without a date.
PreviewController::PreviewController(int saveID_, bool instant, ControllerCallback *callback_)
    : PreviewController(saveID_, 0, instant, callback_)
{
}

PreviewController::~PreviewController()
{
    view->CloseIfCurrent();
    // The listener's handler uses the model, so it is removed before the model is deleted.
    Client::Instance().RemoveListener(this);
    delete previewModel;
    delete view;
}

void PreviewController::Close()
{
    view->CloseIfCurrent();
    HasExited = true;
    if (callback)
        callback->ControllerExit();
}

void PreviewController::Update()
{
    previewModel->PollRequests();
    SaveInfo *info = previewModel->GetSaveInfo();
    // HasExited keeps a later tick from running the callback a second time. A save that failed to
    // parse has no game save, so its window stays open.
    if (!HasExited && previewModel->GetOpenRequested() && info && info->GetGameSave())
        Close();
}

void PreviewController::Exit()
{
    Close();
}

void PreviewController::RequestOpen()
{
    previewModel->SetOpenRequested(true);
}

void PreviewController::ToggleFavourite()
{
    SaveInfo *info = previewModel->GetSaveInfo();
    if (!info || !Client::Instance().GetAuthUser().ID)
        return;
    try
    {
        previewModel->SetFavourite(!info->favourite);
    }
    catch (const PreviewModelException &error)
    {
        ErrorMessage::Show("Error", error.message);
    }
}

bool PreviewController::PostComment(String comment)
{
    // Three characters are refused, four are sent.
    if (comment.size() <= 3)
    {
        ErrorMessage::Show("Error", "Comment is too short");
        return false;
    }
    Client &client = Client::Instance();
    if (client.AddComment(saveID, comment) != CallOk)
    {
        ErrorMessage::Show("Error submitting comment", online::ShownReason(client.GetLastError()));
        return false;
    }
    // Raises the total before page 1 is asked for, so the page count already includes the new
    // comment.
    previewModel->CommentAdded();
    previewModel->FetchComments(1);
    return true;
}

bool PreviewController::NextCommentPage()
{
    int page = previewModel->GetCommentsPageNum();
    // FetchComments ignores a call while a page is still loading; refusing here as well lets the
    // caller know that the page did not change.
    if (page >= previewModel->GetCommentsPageCount() || !previewModel->GetCommentsLoaded() ||
        previewModel->GetOpenRequested())
        return false;
    previewModel->FetchComments(page + 1);
    return true;
}

bool PreviewController::PrevCommentPage()
{
    int page = previewModel->GetCommentsPageNum();
    if (page <= 1 || !previewModel->GetCommentsLoaded() || previewModel->GetOpenRequested())
        return false;
    previewModel->FetchComments(page - 1);
    return true;
}

void PreviewController::FileReport(String reason)
{
    Client &client = Client::Instance();
    if (client.ReportSave(saveID, reason) != CallOk)
    {
        ErrorMessage::Show("Error", String("Unable to file report: ") + online::ShownReason(client.GetLastError()));
        return;
    }
    Close();
    InformationMessage::Show("Information", "Report submitted", false);
}

void PreviewController::ShowInBrowser()
{
    ui::OpenInBrowser(ByteString("http://") + ServiceAddresses::ApiHost + "/Browse/View.html?ID=" +
                      IntToByteString(saveID));
}

void PreviewController::ShowLogin()
{
    if (PreviewOpeners::Instance().openLogin)
        PreviewOpeners::Instance().openLogin();
}

SaveInfo *PreviewController::GetSaveInfo() const
{
    return previewModel->GetSaveInfo();
}

bool PreviewController::GetOpenRequested() const
{
    return previewModel->GetOpenRequested();
}

void PreviewController::NotifyAuthUserChanged(Client *sender)
{
    previewModel->SetCommentBoxEnabled(sender->GetAuthUser().ID != 0);
}
