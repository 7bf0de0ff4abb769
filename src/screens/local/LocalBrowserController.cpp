/*
 * Runs the stamp browser: the controller turns the view's requests into model calls, and the model
 * loads pages of twenty stamps, keeps the selection and the chosen stamp, and notifies the view.
 * Choosing a stamp only stores a copy; a later Update sees it and exits, and the callback can then
 * fetch it. Rescanning and deleting first ask through a prompt whose callback continues the work,
 * and deleting then runs as a task that reloads the page when it ends.
 */
#include "screens/local/LocalBrowserController.h"

#include "client/Client.h"
#include "save/SaveFile.h"
#include "screens/ControllerCallback.h"
#include "screens/local/LocalBrowserView.h"
#include "ui/ConfirmPrompt.h"
#include "ui/ErrorMessage.h"
#include "ui/Task.h"
#include "ui/TaskWindow.h"

#include <algorithm>
#include <cmath>

LocalBrowserController::LocalBrowserController(ControllerCallback *callback_)
    : LocalBrowserController(callback_, Client::Instance())
{
}

LocalBrowserController::LocalBrowserController(ControllerCallback *callback_, Client &client_)
    : callback(nullptr), client(client_)
{
    model = new LocalBrowserModel(client);
    view = new LocalBrowserView();
    // The controller is attached before the view is added as an observer, because adding it
    // notifies the view at once.
    view->AttachController(this);
    model->AddObserver(view);
    callback = callback_;
    model->LoadPage(1);
}

LocalBrowserController::~LocalBrowserController()
{
    // The view leaves the screen before it is deleted, and the model is deleted before the view it
    // notifies.
    view->CloseIfCurrent();
    delete callback;
    delete model;
    delete view;
}

SaveFile *LocalBrowserController::GetChosenStamp() { return model->GetChosenStamp(); }
bool LocalBrowserController::GetMoveToFront() { return model->GetMoveToFront(); }
void LocalBrowserController::SetMoveToFront(bool move) { model->SetMoveToFront(move); }

void LocalBrowserController::ChooseStamp(SaveFile *stamp) { model->SetChosenStamp(stamp); }

void LocalBrowserController::SetStampSelected(ByteString stampID, bool selected)
{
    if (selected)
        model->SelectStamp(stampID);
    else
        model->DeselectStamp(stampID);
}

void LocalBrowserController::GoToPage(int page)
{
    // A page out of range, or the one already shown, is ignored rather than clamped as in
    // MovePages.
    if (page > 0 && page <= model->GetPageCount() && page != model->GetPage())
        model->LoadPage(page);
}

void LocalBrowserController::MovePages(int offset)
{
    int target = model->GetPage() + offset;
    // Steps past either end stop at the first or last page: from page 2 of 3, an offset of 5 loads
    // page 3, and a further step loads nothing.
    target = std::max(target, 1);
    target = std::min(target, model->GetPageCount());
    if (target != model->GetPage())
        model->LoadPage(target);
}

void LocalBrowserController::Update()
{
    // Exiting here rather than in ChooseStamp lets the call that chose the stamp return first;
    // HasExited keeps a later Update from exiting again.
    if (model->GetChosenStamp() && !HasExited)
        Exit();
}

void LocalBrowserController::Exit()
{
    view->CloseIfCurrent();
    // The callback runs before HasExited is set, so it must not delete this controller.
    if (callback)
        callback->ControllerExit();
    HasExited = true;
}

// Returns while the question is still open; the rescan happens only if the callback gets the
// confirming result. The callback holds a plain pointer, so the controller has to outlive the
// prompt.
void LocalBrowserController::RescanStamps()
{
    class RescanConfirmation : public ConfirmDialogueCallback
    {
    public:
        explicit RescanConfirmation(LocalBrowserController *controller_) : controller(controller_) {}
        void OnResult(PromptResult result) override
        {
            if (result == 1)
                controller->rescanStampsC();
        }

    private:
        LocalBrowserController *controller;
    };
    ConfirmPrompt::Show(String("Rescan"),
                        String("Rescanning the stamps folder can find stamps added to the stamps folder or recover stamps "
                               "when the stamps.def file has been lost or damaged. However, be warned that this will "
                               "mess up the current sorting order"),
                        std::make_unique<RescanConfirmation>(this));
}

void LocalBrowserController::rescanStampsC()
{
    model->RescanStamps();
    // The rescan can change which stamps fall on the current page, so the page is read again under
    // the same number.
    model->LoadPage(model->GetPage());
}

void LocalBrowserController::RemoveSelected()
{
    class RemoveSelectedConfirmation : public ConfirmDialogueCallback
    {
    public:
        explicit RemoveSelectedConfirmation(LocalBrowserController *controller_) : controller(controller_) {}
        void OnResult(PromptResult result) override
        {
            if (result == 1)
                controller->removeSelectedC();
        }

    private:
        LocalBrowserController *controller;
    };
    // Counted for the question only; the ids to delete are read from the selection after the
    // confirmation.
    size_t count = model->GetSelection().size();
    ByteString message = "Are you sure you want to delete " + ByteString(std::to_string(count)) + " stamp" +
                         (count > 1 ? "s" : "") + "?";
    ConfirmPrompt::Show(String("Delete stamps"), message.FromUtf8(),
                        std::make_unique<RemoveSelectedConfirmation>(this));
}

void LocalBrowserController::removeSelectedC()
{
    // Deletes the stamps one by one in Work and leaves the index, the page and the error message
    // to AfterFinish, when the deletions are over.
    class RemoveSavesTask : public Task
    {
    public:
        RemoveSavesTask(LocalBrowserController *controller_, std::vector<ByteString> ids_, Client &client_)
            : controller(controller_), ids(std::move(ids_)), client(client_)
        {
        }
        bool Work() override
        {
            for (size_t i = 0; i < ids.size(); i++)
            {
                SetStatus(("Deleting stamp [" + ids[i] + "] ...").FromUtf8());
                // A failure is noted and the rest are still deleted, so one bad stamp does not
                // hold up the others.
                if (!client.RemoveStamp(ids[i]))
                    failed.push_back(ids[i]);
                SetProgress(int(float(i + 1) / float(ids.size()) * 100));
            }
            return true;
        }
        void AfterFinish() override
        {
            // The index is written once for the whole batch, including when some deletions failed.
            client.WriteStampIndex();
            controller->ReloadPage();
            if (!failed.empty())
            {
                ByteString list;
                for (const ByteString &id : failed)
                    list += (list.empty() ? "" : ", ") + id;
                ErrorMessage::Show(String("Error"), ("Could not delete the stamps " + list).FromUtf8());
            }
        }

    private:
        LocalBrowserController *controller;
        std::vector<ByteString> ids;
        Client &client;
        std::vector<ByteString> failed;
    };
    // The task gets its own copy of the ids, so changes to the selection while it runs do not
    // affect it.
    new TaskWindow(String("Removing stamps"), MakeTask<RemoveSavesTask>(this, model->GetSelection(), client));
}

void LocalBrowserController::ClearSelection() { model->ClearSelection(); }

void LocalBrowserController::ReloadPage()
{
    // The selection is emptied so that deleted ids do not stay in it; stamps that could not be
    // deleted lose their mark too.
    ClearSelection();
    model->LoadPage(model->GetPage());
}

LocalBrowserModel::LocalBrowserModel(Client &client_) : client(client_) {}

LocalBrowserModel::~LocalBrowserModel() { delete chosenStamp; }

void LocalBrowserModel::AddObserver(LocalBrowserView *view)
{
    observers.Add(view);
    view->NotifySavesListChanged(this);
    view->NotifyPageChanged(this);
}

int LocalBrowserModel::GetPageCount()
{
    // Twenty stamps make a page and a started page counts: 41 * 0.05 = 2.05 gives 3. With no
    // stamps there is still one page.
    return std::max(1, int(std::ceil(float(client.GetStampsCount()) * 0.05f)));
}

void LocalBrowserModel::LoadPage(int newPage)
{
    // The views are first told of an empty list, so they can let go of the old page before the new
    // one is fetched. The page number is not checked here; GoToPage and MovePages keep it in
    // range.
    pageStamps.clear();
    page = newPage;
    notifyPageChanged();
    notifySavesListChanged();
    // The offset counts from zero, so page 3 starts at stamp 40. Ids for which the client gives no
    // stamp are skipped, so fewer stamps than ids may be shown.
    pageIds = client.GetStamps((page - 1) * 20, 20);
    for (const ByteString &id : pageIds)
        if (SaveFile *stamp = client.GetStamp(id))
            pageStamps.push_back(stamp);
    notifySavesListChanged();
}

void LocalBrowserModel::SetChosenStamp(SaveFile *stamp)
{
    delete chosenStamp;
    // A copy of its own, so the choice survives a change of page; the model deletes it with the
    // next choice or at its end.
    chosenStamp = stamp ? new SaveFile(*stamp) : nullptr;
    // A stamp whose file has gone has nothing to place: it reaches the game screen as a failed load, so
    // that it is neither placed nor moved to the front of the index.
    if (chosenStamp && !chosenStamp->GetGameSave() && chosenStamp->GetLoadError().empty())
        chosenStamp->SetLoadError(String("The stamp file could not be found"));
}

void LocalBrowserModel::SelectStamp(ByteString stampID)
{
    // An id is held at most once, and selecting it again notifies no one.
    if (std::find(selection.begin(), selection.end(), stampID) != selection.end())
        return;
    selection.push_back(stampID);
    notifySelectedChanged();
}

void LocalBrowserModel::DeselectStamp(ByteString stampID)
{
    // std::remove moves the kept ids forward and returns their new end; if that is still the old
    // end, the id was not selected and nothing is announced.
    auto end = std::remove(selection.begin(), selection.end(), stampID);
    if (end == selection.end())
        return;
    selection.erase(end, selection.end());
    notifySelectedChanged();
}

void LocalBrowserModel::ClearSelection()
{
    selection.clear();
    // Sent even if nothing was selected.
    notifySelectedChanged();
}

void LocalBrowserModel::RescanStamps() { client.RescanStamps(); }

void LocalBrowserModel::notifySavesListChanged()
{
    // Each view hears of the list first and then of the page, so it already has the new stamps
    // when it updates the page.
    observers.ForEach([this](LocalBrowserView *view) {
        view->NotifySavesListChanged(this);
        view->NotifyPageChanged(this);
    });
}

void LocalBrowserModel::notifyPageChanged()
{
    observers.Notify(&LocalBrowserView::NotifyPageChanged, this);
}

void LocalBrowserModel::notifySelectedChanged()
{
    observers.Notify(&LocalBrowserView::NotifySelectedChanged, this);
}
