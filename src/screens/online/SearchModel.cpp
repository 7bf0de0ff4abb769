/*
 * Holds the browser's state and fetches saves and tags on one worker thread each. A request sets
 * the query fields, clears the old page and starts a worker; the worker fills only its own worker
 * fields and raises a finished flag as its last step. Poll sees the flag, joins the thread, moves
 * the result into the visible fields and notifies the view. The working flags belong to the UI
 * thread, and while a save list loads they keep the query fields fixed.
 */
#include "screens/online/SearchModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <system_error>

#include "client/Client.h"
#include "save/SaveInfo.h"
#include "screens/online/SearchView.h"

SearchModel::~SearchModel()
{
    // Joined before anything is freed, because the worker may still be filling workerSaveList, and
    // destroying a joinable std::thread ends the program.
    for (std::thread *worker : { &saveListThread, &tagListThread })
        if (worker->joinable())
            worker->join();
    // Records of a list no view has taken yet.
    for (SaveInfo *save : workerSaveList)
        delete save;
    delete loadedSave;
}

// Sends the current state at once, so a view does not wait for the next change to be filled in.
void SearchModel::AddObserver(SearchView *view)
{
    observers.Add(view);
    view->NotifySaveListChanged(this);
    view->NotifyPageChanged(this);
    view->NotifySortChanged(this);
    view->NotifyShowOwnChanged(this);
    view->NotifyTagListChanged(this);
}

bool SearchModel::RequestSaveList(int page, String query)
{
    if (saveListWorking)
        return false;
    lastQuery = std::move(query);
    lastError = String();
    // Drops the pointers without deleting the records, which belong to the view by now.
    saveList.clear();
    saveListLoaded = false;
    currentPage = page;
    showTags = page == 1 && !showOwn && !showFavourite && sort == "best" && lastQuery.empty();
    NotifySaveListChanged();
    NotifyTagListChanged();
    NotifyPageChanged();
    selected.clear();
    NotifySelectedChanged();

    if (showTags && tagList.empty() && !tagListWorking)
    {
        tagListFinished = false;
        tagListWorking = true;
        try
        {
            tagListThread = std::thread([this] { TagListWorker(); });
        }
        catch (const std::system_error &)
        {
            // No tags this time; the next front-page request asks again.
            tagListWorking = false;
        }
    }
    // Reset before the thread starts; done afterwards, it could wipe out the signal of a worker
    // that finished quickly, and Poll would never collect the list.
    saveListFinished = false;
    saveListWorking = true;
    try
    {
        saveListThread = std::thread([this] { SaveListWorker(); });
    }
    catch (const std::system_error &error)
    {
        // With no thread there is nothing to poll, so the request ends here as a loaded, empty
        // list with an error. It still returns true, and callers do not retry.
        saveListWorking = false;
        saveListLoaded = true;
        lastError = ByteString(error.what()).FromUtf8(true);
        NotifySaveListChanged();
    }
    return true;
}

void SearchModel::SaveListWorker()
{
    Client &client = Client::Instance();
    ByteString category;
    if (showFavourite)
        category = "Favourites";
    User user = client.GetAuthUser();
    // Own saves are listed through a category, such as "by:" followed by the user name.
    if (showOwn && user.ID)
        category = "by:" + user.Username;
    std::vector<std::unique_ptr<SaveInfo>> found =
        client.SearchSaves(PageStart(currentPage), PageSize, lastQuery, sort == "new" ? "date" : "votes", category,
                           workerResultCount);
    workerSaveList.clear();
    for (auto &save : found)
        workerSaveList.push_back(save.release());
    // Must stay last: once Poll sees the flag, it takes the list and the count written above.
    saveListFinished = true;
}

// Page 1 starts at 0 and page 3 at 40; page 0 would give -20 and is raised to 0.
int SearchModel::PageStart(int page)
{
    // A listing of nearly 2^31 saves has pages whose first save lies beyond the int range: such a page
    // asks from the last index there is, never from a wrapped, negative one.
    const long long start = (static_cast<long long>(page) - 1) * PageSize;
    return int(std::clamp<long long>(start, 0, std::numeric_limits<int>::max()));
}

void SearchModel::TagListWorker()
{
    int total = 0;
    workerTagList = Client::Instance().GetTags(0, 24, String(), total);
    tagListFinished = true;
}

void SearchModel::Poll()
{
    if (saveListWorking && saveListFinished)
    {
        saveListWorking = false;
        lastError = String();
        saveListLoaded = true;
        saveListThread.join();
        saveList = std::move(workerSaveList);
        // A moved-from vector has no promised content. Clearing it makes sure the destructor does
        // not delete records already handed on.
        workerSaveList.clear();
        if (saveList.empty())
        {
            // An empty page may be a failure or simply no matches; the client's "Unspecified
            // Error" is treated as no matches and shows no error.
            lastError = Client::Instance().GetLastError();
            if (lastError == String("Unspecified Error"))
                lastError = String();
        }
        resultCount = workerResultCount;
        NotifyPageChanged();
        NotifySaveListChanged();
    }
    if (tagListWorking && tagListFinished)
    {
        tagListWorking = false;
        tagListThread.join();
        tagList = std::move(workerTagList);
        workerTagList.clear();
        NotifyTagListChanged();
    }
}

int SearchModel::GetPageCount() const
{
    // The factor is one over PageSize and must change with it: 41 results give 2.05, so 3 pages,
    // and the unfiltered "best" listing counts one more, 4. No results still count as one page.
    int pages = int(std::ceil(float(resultCount) * 0.05f));
    if (!showOwn && !showFavourite && sort == "best" && lastQuery.empty())
        pages += 1;
    return std::max(pages, 1);
}

// Keeps each ID once, so a bulk task does not handle a save twice.
void SearchModel::SelectSave(int saveID)
{
    if (std::find(selected.begin(), selected.end(), saveID) != selected.end())
        return;
    selected.push_back(saveID);
    NotifySelectedChanged();
}

void SearchModel::DeselectSave(int saveID)
{
    auto end = std::remove(selected.begin(), selected.end(), saveID);
    if (end == selected.end())
        return;
    selected.erase(end, selected.end());
    NotifySelectedChanged();
}

void SearchModel::ClearSelected()
{
    selected.clear();
    NotifySelectedChanged();
}

// The worker reads the sort without a lock, so it cannot change during a load. The view is
// notified even then, to show the value that was kept. The two filter setters work the same way.
void SearchModel::SetSort(ByteString value)
{
    if (!saveListWorking)
        sort = std::move(value);
    NotifySortChanged();
}

void SearchModel::SetShowOwn(bool value)
{
    if (!saveListWorking)
        showOwn = value;
    NotifyShowOwnChanged();
}

void SearchModel::SetShowFavourite(bool value)
{
    if (!saveListWorking)
        showFavourite = value;
    NotifyShowFavouriteChanged();
}

void SearchModel::SetLoadedSave(SaveInfo *save)
{
    delete loadedSave;
    // A copy, so the save stays available after Update has deleted the preview it came from.
    loadedSave = save ? new SaveInfo(*save) : nullptr;
}

// Each generated method calls the SearchView method of the same name on the observers, so the
// names in both classes must match.
#define SEARCH_MODEL_FAN_OUT(name)                                                                             \
    void SearchModel::name()                                                                                   \
    {                                                                                                          \
        observers.Notify(&SearchView::name, this);                                                             \
    }
SEARCH_MODEL_FAN_OUT(NotifySaveListChanged)
SEARCH_MODEL_FAN_OUT(NotifyTagListChanged)
SEARCH_MODEL_FAN_OUT(NotifyPageChanged)
SEARCH_MODEL_FAN_OUT(NotifySortChanged)
SEARCH_MODEL_FAN_OUT(NotifyShowOwnChanged)
SEARCH_MODEL_FAN_OUT(NotifyShowFavouriteChanged)
SEARCH_MODEL_FAN_OUT(NotifySelectedChanged)
#undef SEARCH_MODEL_FAN_OUT
