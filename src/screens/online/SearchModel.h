#pragma once
#include "core/Observers.h"
// The state of the online save browser: query, sort, filters, page, the page of save records and the
// popular tags, the selection, and the save chosen in the preview. The save list and the tag list are
// fetched on worker threads; Poll, on the UI thread, joins only finished workers and tells the views.
//
// The records of the save list pass to the view's save buttons with NotifySaveListChanged (one view is
// registered); the view frees those it has no button for. The model never deletes them.
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "core/String.h"

class SaveInfo;
class SearchView;

class SearchModel
{
public:
    static constexpr int PageSize = 20;
    // The index of the page's first save as the service is asked for it: never negative, at most the
    // int range's end.
    static int PageStart(int page);

    SearchModel() = default;
    SearchModel(const SearchModel &) = delete;
    SearchModel &operator=(const SearchModel &) = delete;
    // Waits for workers still running, so that none writes into a destroyed model.
    virtual ~SearchModel();

    void AddObserver(SearchView *view);
    // False, changing nothing, while a save-list worker runs.
    bool RequestSaveList(int page, String query);
    void Poll();
    int GetPageCount() const;
    std::vector<SaveInfo *> GetSaveList() const { return saveList; }
    std::vector<std::pair<ByteString, int>> GetTagList() const { return tagList; }
    std::vector<int> GetSelected() const { return selected; }
    void SelectSave(int saveID);
    void DeselectSave(int saveID);
    void ClearSelected();
    void SetSort(ByteString value);
    void SetShowOwn(bool value);
    void SetShowFavourite(bool value);
    // Keeps a copy (or nothing, for null).
    void SetLoadedSave(SaveInfo *save);
    SaveInfo *GetLoadedSave() const { return loadedSave; }

    ByteString GetSort() const { return sort; }
    String GetLastQuery() const { return lastQuery; }
    String GetLastError() const { return lastError; }
    int GetPageNum() const { return currentPage; }
    int GetResultCount() const { return resultCount; }
    bool GetShowOwn() const { return showOwn; }
    bool GetShowFavourite() const { return showFavourite; }
    bool GetShowTags() const { return showTags; }
    bool GetSavesLoaded() const { return saveListLoaded; }

private:
    void SaveListWorker();
    void TagListWorker();
    void NotifySaveListChanged();
    void NotifyTagListChanged();
    void NotifyPageChanged();
    void NotifySortChanged();
    void NotifyShowOwnChanged();
    void NotifyShowFavouriteChanged();
    void NotifySelectedChanged();

    SaveInfo *loadedSave = nullptr;
    ByteString sort = "best";
    String lastQuery;
    String lastError;
    std::vector<int> selected;
    Observers<SearchView> observers;
    std::vector<SaveInfo *> saveList;
    std::vector<std::pair<ByteString, int>> tagList;
    int currentPage = 1;
    int resultCount = 0;
    int workerResultCount = 0;
    bool showOwn = false;
    bool showFavourite = false;
    bool showTags = true;
    bool saveListLoaded = false;
    bool saveListWorking = false;
    std::atomic<bool> saveListFinished{ false };
    std::thread saveListThread;
    std::vector<SaveInfo *> workerSaveList;
    bool tagListWorking = false;
    std::atomic<bool> tagListFinished{ false };
    std::thread tagListThread;
    std::vector<std::pair<ByteString, int>> workerTagList;
};
