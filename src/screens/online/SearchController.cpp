/*
 * Turns the user's actions in the online save browser into requests on the model, and carries out
 * bulk changes to the selected saves. Update drives it: a call starts a waiting reload or typed
 * query, lets the model poll its workers, then clears away a preview that has exited. The model
 * runs one save-list request at a time, so a refused reload or typed query stays pending and is
 * tried again on a later Update. Bulk changes work on a copy of the selection and reach the
 * controller only through the shared doRefresh flag.
 */
#include "screens/online/SearchController.h"

#include <algorithm>
#include <vector>

#include "core/Platform.h"
#include "client/Client.h"
#include "save/SaveInfo.h"
#include "screens/ControllerCallback.h"
#include "graphics/Graphics.h"
#include "screens/online/PreviewController.h"
#include "screens/online/PreviewView.h"
#include "screens/online/SearchModel.h"
#include "screens/online/SearchView.h"
#include "ui/ConfirmPrompt.h"
#include "ui/Engine.h"
#include "ui/Task.h"
#include "ui/TaskWindow.h"

// DoSearch sets the typing deadline from this clock and Update compares against it, so both must
// read the same one.
int (*SearchController::Clock)() = &Platform::MonotonicMilliseconds;

namespace
{
String Decimal(int value)
{
    return IntToByteString(value).WidenToString();
}

// Carries the question mark because it ends the sentence of the confirmation prompts.
String SavesWord(size_t count)
{
    return count > 1 ? String(" saves?") : String(" save?");
}

// One client call per save, in order; the first failure stops the task with its text.
class BulkSaveTask : public Task
{
public:
    enum Kind
    {
        Remove,
        Publish,
        Unpublish,
        Favourite,
        Unfavourite,
    };

    BulkSaveTask(Kind kind_, std::vector<int> saves_, std::shared_ptr<std::atomic<bool>> refresh_)
        : kind(kind_), saves(std::move(saves_)), refresh(std::move(refresh_))
    {
    }

protected:
    bool Work() override
    {
        // The reload is asked for even when Run failed: with three saves and a failure on the
        // third, the first two have already changed on the server. The flag is set only after the
        // last call, so the reload does not run ahead of the changes.
        bool ok = Run();
        if (refresh)
            *refresh = true;
        return ok;
    }

private:
    bool Run()
    {
        Client &client = Client::Instance();
        const size_t n = saves.size();
        for (size_t i = 0; i < n; ++i)
        {
            const String id = Decimal(saves[i]);
            CallStatus outcome = CallFailed;
            String failure;
            switch (kind)
            {
            case Remove:
                SetStatus(String("Deleting save [") + id + String("] ..."));
                outcome = client.DeleteSave(saves[i]);
                failure = String("Failed to delete [") + id + String("]: ");
                break;
            case Publish:
                SetStatus(String("Publishing save [") + id + String("]"));
                outcome = client.PublishSave(saves[i]);
                failure = String("Failed to publish [") + id + String("], is this save yours?");
                break;
            case Unpublish:
                SetStatus(String("Unpublishing save [") + id + String("]"));
                outcome = client.UnpublishSave(saves[i]);
                failure = String("Failed to unpublish [") + id + String("]: ");
                break;
            case Favourite:
                SetStatus(String("Favouring save [") + id + String("]"));
                outcome = client.FavouriteSave(saves[i], true);
                failure = String("Failed to favourite [") + id + String("]: ");
                break;
            case Unfavourite:
                SetStatus(String("Unfavouring save [") + id + String("]"));
                outcome = client.FavouriteSave(saves[i], false);
                failure = String("Failed to unfavourite [") + id + String("]: ");
                break;
            }
            if (outcome != CallOk)
            {
                // The publish text is already a complete question; the other texts end in a colon
                // and need the client's error after them.
                if (kind != Publish)
                    failure += client.GetLastError();
                SetError(failure);
                return false;
            }
            // Counts finished saves, so three saves report 33, 66 and 100. The float division
            // matters, as integer division would give 0 until the last one.
            SetProgress(int((float(i + 1) / float(n)) * 100));
        }
        return true;
    }

    Kind kind;
    std::vector<int> saves;
    std::shared_ptr<std::atomic<bool>> refresh; // null for the favourite tasks, which reload nothing
};

// Hands the preview's result to the model when the preview exits: the save if opening was
// requested and its record is there, otherwise null, which also drops a save left from an earlier
// preview. It holds the address of the controller's pointer, not the pointer itself, because it is
// built before the PreviewController it will ask.
class OpenCallback : public ControllerCallback
{
public:
    OpenCallback(SearchModel *model_, PreviewController **preview_) : model(model_), preview(preview_) {}
    void ControllerExit() override
    {
        PreviewController *opened = *preview;
        if (opened && opened->GetOpenRequested() && opened->GetSaveInfo())
            model->SetLoadedSave(opened->GetSaveInfo());
        else
            model->SetLoadedSave(nullptr);
    }

private:
    SearchModel *model;
    PreviewController **preview;
};

// Runs the stored action only for result 1; with another result nothing happens.
class Confirmation : public ConfirmDialogueCallback
{
public:
    explicit Confirmation(std::function<void()> confirmed_) : confirmed(std::move(confirmed_)) {}
    void OnResult(PromptResult result) override
    {
        if (result == 1)
            confirmed();
    }

private:
    std::function<void()> confirmed;
};

// A user ID of 0 means that nobody is logged in.
bool LoggedIn()
{
    return Client::Instance().GetAuthUser().ID != 0;
}
}

SearchController::SearchController(ControllerCallback *callback_)
{
    searchModel = new SearchModel();
    searchView = new SearchView();
    // The view is registered before the first request, so it is told about that request's changes
    // too.
    searchModel->AddObserver(searchView);
    searchView->AttachController(this);
    searchModel->RequestSaveList(1, String());
    callback.reset(callback_);
}

SearchController::~SearchController()
{
    // The preview goes first, since its callback points at the model and at activePreview. The
    // view is closed before it is deleted, and deleting the model waits for its running workers.
    delete activePreview;
    searchView->CloseIfCurrent();
    delete searchModel;
    delete searchView;
}

void SearchController::Search(String query)
{
    searchView->Search(std::move(query));
}

SaveInfo *SearchController::GetLoadedSave() const
{
    return searchModel->GetLoadedSave();
}

void SearchController::ReleaseLoadedSave()
{
    searchModel->SetLoadedSave(nullptr);
}

void SearchController::Update()
{
    if (*doRefresh)
    {
        // The flag is cleared only once the model accepts the request. While another list is
        // loading it stays set, and the reload is tried again on the next call.
        if (searchModel->RequestSaveList(searchModel->GetPageNum(), searchModel->GetLastQuery()))
        {
            nextQueryDone = true;
            *doRefresh = false;
        }
    }
    else if (!nextQueryDone && double(Clock()) > nextQueryTime)
    {
        if (searchModel->RequestSaveList(1, nextQuery))
            nextQueryDone = true;
    }
    searchModel->Poll();
    if (activePreview && activePreview->HasExited)
    {
        // The exited preview is deleted here and not in its exit callback, which still reads it. A
        // loaded save in the model means the user chose to open one, so the browser closes as well
        // and tells its owner; otherwise the browser stays.
        delete activePreview;
        activePreview = nullptr;
        if (searchModel->GetLoadedSave())
        {
            instantOpen = false;
            searchView->CloseIfCurrent();
            if (callback)
                callback->ControllerExit();
        }
    }
}

// Typing passes now as false, and each call moves the deadline: text entered at 1000 ms and again
// at 1300 ms is sent once the clock is past 1900. An immediate search that the model refuses
// leaves nextQueryDone false, so Update sends it later from nextQuery.
void SearchController::DoSearch(String query, bool now)
{
    nextQuery = query;
    if (!now)
    {
        nextQueryTime = double(Clock()) + 600;
        nextQueryDone = false;
    }
    else
        nextQueryDone = searchModel->RequestSaveList(1, query);
}

void SearchController::SetPageRelative(int offset)
{
    const int current = searchModel->GetPageNum();
    // A wild offset (a script's wheel) must not wrap the sum.
    const long long wanted = static_cast<long long>(current) + offset;
    // Clamped to 1 up to the page count, with the lower bound applied last. On page 5 of 5 an
    // offset of 1 gives 5 again, and no request is made.
    const int page = int(std::max<long long>(std::min<long long>(wanted, searchModel->GetPageCount()), 1));
    if (page != current)
        searchModel->RequestSaveList(page, searchModel->GetLastQuery());
}

// Pages out of range are ignored here, not clamped as in SetPageRelative.
void SearchController::SetPage(int page)
{
    if (page == searchModel->GetPageNum() || page <= 0)
        return;
    if (page <= searchModel->GetPageCount())
        searchModel->RequestSaveList(page, searchModel->GetLastQuery());
}

void SearchController::ChangeSort()
{
    // While a list is loading, the model keeps its old sort and also refuses the request below, so
    // the sort and the listing stay in step.
    searchModel->SetSort(searchModel->GetSort() == "new" ? "best" : "new");
    searchModel->RequestSaveList(1, searchModel->GetLastQuery());
}

void SearchController::ShowOwn(bool show)
{
    if (LoggedIn())
    {
        // Own saves and favourites exclude each other, so the other filter is switched off first.
        // Without a login the filter is forced off, and the list is still requested from page 1.
        searchModel->SetShowFavourite(false);
        searchModel->SetShowOwn(show);
    }
    else
        searchModel->SetShowOwn(false);
    searchModel->RequestSaveList(1, searchModel->GetLastQuery());
}

void SearchController::ShowFavourite(bool show)
{
    if (LoggedIn())
    {
        searchModel->SetShowOwn(false);
        searchModel->SetShowFavourite(show);
    }
    else
        searchModel->SetShowFavourite(false);
    searchModel->RequestSaveList(1, searchModel->GetLastQuery());
}

// Ignored without a login, so the selection that the bulk actions work on cannot grow then.
void SearchController::Selected(int saveID, bool selected)
{
    if (!LoggedIn())
        return;
    if (selected)
        searchModel->SelectSave(saveID);
    else
        searchModel->DeselectSave(saveID);
}

void SearchController::ClearSelection()
{
    searchModel->ClearSelected();
}

void SearchController::OpenSave(int saveID, int saveDate)
{
    // Only one preview exists at a time. The pointer is cleared after the delete, so that a
    // callback running while the new preview is being built finds null and not the old object.
    delete activePreview;
    activePreview = nullptr;
    if (Graphics *surface = ui::Engine::Instance().Surface())
        surface->FillRect(204, 404, 204, 20, 0, 0, 0, 150);
    activePreview = new PreviewController(saveID, saveDate, instantOpen, new OpenCallback(searchModel, &activePreview));
    activePreview->GetView()->MakeCurrent();
}

void SearchController::Exit()
{
    instantOpen = false;
    searchView->CloseIfCurrent();
    if (callback)
        callback->ControllerExit();
}

// Only asks; the work starts in removeSelectedC, which reads the selection afresh when the user
// confirms.
void SearchController::RemoveSelected()
{
    size_t n = searchModel->GetSelected().size();
    ConfirmPrompt::Show("Delete saves",
                        String("Are you sure you want to delete ") + Decimal(int(n)) + SavesWord(n),
                        std::make_unique<Confirmation>([this] { removeSelectedC(); }));
}

void SearchController::removeSelectedC()
{
    // GetSelected returns a copy, so the task keeps its list when the selection is cleared below.
    // The list is requested at once, and again when the task has set doRefresh, since the first
    // answer may come before the deletions are done.
    new TaskWindow("Removing saves", MakeTask<BulkSaveTask>(BulkSaveTask::Remove, searchModel->GetSelected(), doRefresh),
                   true);
    searchModel->ClearSelected();
    searchModel->RequestSaveList(searchModel->GetPageNum(), searchModel->GetLastQuery());
}

void SearchController::UnpublishSelected(bool publish)
{
    size_t n = searchModel->GetSelected().size();
    ConfirmPrompt::Show(publish ? "Publish Saves" : "Unpublish Saves",
                        String("Are you sure you want to ") + String(publish ? "publish " : "unpublish ") +
                            Decimal(int(n)) + SavesWord(n),
                        std::make_unique<Confirmation>([this, publish] { unpublishSelectedC(publish); }));
}

// The selection is not cleared here; it goes when the reload asked for by the task is accepted by
// the model.
void SearchController::unpublishSelectedC(bool publish)
{
    new TaskWindow(publish ? "Publishing Saves" : "Unpublishing Saves",
                   MakeTask<BulkSaveTask>(publish ? BulkSaveTask::Publish : BulkSaveTask::Unpublish,
                                    searchModel->GetSelected(), doRefresh),
                   true);
}

// The direction follows the listing: in the favourites list the selected saves are unfavoured,
// elsewhere they are favoured. No refresh flag is passed, so no reload will clear the selection
// and it is cleared here.
void SearchController::FavouriteSelected()
{
    bool unfavour = searchModel->GetShowFavourite();
    new TaskWindow(unfavour ? "Unfavouring saves" : "Favouring saves",
                   MakeTask<BulkSaveTask>(unfavour ? BulkSaveTask::Unfavourite : BulkSaveTask::Favourite,
                                    searchModel->GetSelected(), nullptr),
                   true);
    searchModel->ClearSelected();
}
