#pragma once
// The online save browser: owns its model and view, turns the view's actions into requests (a typed
// query waits for a 600 ms pause), opens saves in the preview and runs the bulk actions on the
// selection as background tasks. The game screen keeps one for the whole run; it shows GetView, and in
// its callback takes GetLoadedSave and then calls ReleaseLoadedSave.
#include <atomic>
#include <memory>

#include "core/String.h"

class ControllerCallback;
class PreviewController;
class SaveInfo;
class SearchModel;
class SearchView;

class SearchController
{
public:
    // The clock the typing delay is measured on (milliseconds); tests set their own.
    static int (*Clock)();

    explicit SearchController(ControllerCallback *callback);
    SearchController(const SearchController &) = delete;
    SearchController &operator=(const SearchController &) = delete;
    ~SearchController();

    SearchView *GetView() const { return searchView; }
    void Search(String query);
    SaveInfo *GetLoadedSave() const;
    void ReleaseLoadedSave();

    void Update();
    void DoSearch(String query, bool now);
    void SetPage(int page);
    void SetPageRelative(int offset);
    void ChangeSort();
    void ShowOwn(bool show);
    void ShowFavourite(bool show);
    void Selected(int saveID, bool selected);
    void ClearSelection();
    void OpenSave(int saveID, int saveDate);
    void InstantOpen(bool instant) { instantOpen = instant; }
    void Exit();
    void RemoveSelected();
    void UnpublishSelected(bool publish);
    void FavouriteSelected();
    // Any thread: reload the current page on the next tick.
    void Refresh() { *doRefresh = true; }

    SearchModel *GetModel() const { return searchModel; }
    PreviewController *GetActivePreview() const { return activePreview; }

private:
    void removeSelectedC();
    void unpublishSelectedC(bool publish);

    SearchModel *searchModel;
    SearchView *searchView;
    PreviewController *activePreview = nullptr;
    std::unique_ptr<ControllerCallback> callback;
    double nextQueryTime = 0;
    String nextQuery;
    bool nextQueryDone = true;
    bool instantOpen = false;
    // Shared with the remove and unpublish tasks, which may outlive the controller at shutdown.
    std::shared_ptr<std::atomic<bool>> doRefresh = std::make_shared<std::atomic<bool>>(false);
};
