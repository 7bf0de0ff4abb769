/*
 * Declares the two halves that stand behind the stamp browser's view: a controller that takes the
 * user's requests, and a model that holds the current page, the selection and the chosen stamp.
 * The view calls the controller, and it reads the model inside the notifications it gets as an
 * observer. The selection is kept as stamp names, while the page and the choice are held as
 * SaveFile pointers.
 */
#pragma once
#include "core/Observers.h"
// The stamps browser: twenty stamps a page in index order, selection and deletion, rescanning, and the
// choice of one stamp, which the opener reads in its callback.
#include "core/String.h"

#include <vector>

class Client;
class ControllerCallback;
class SaveFile;
class LocalBrowserModel;
class LocalBrowserView;

class LocalBrowserController
{
public:
    explicit LocalBrowserController(ControllerCallback *callback);
    // The client holds the stamps; the program's own by default.
    LocalBrowserController(ControllerCallback *callback, Client &client);
    // The class holds raw pointers to its callback, view and model, so a copy would share them
    // with its source.
    LocalBrowserController(const LocalBrowserController &) = delete;
    LocalBrowserController &operator=(const LocalBrowserController &) = delete;
    virtual ~LocalBrowserController();

    LocalBrowserView *GetView() { return view; }
    SaveFile *GetChosenStamp();
    bool GetMoveToFront();
    void SetMoveToFront(bool move);

    void ChooseStamp(SaveFile *stamp);
    void SetStampSelected(ByteString stampID, bool selected);
    void GoToPage(int page);
    void MovePages(int offset);
    void Update();
    void Exit();
    void RescanStamps();
    void rescanStampsC();
    void RemoveSelected();
    void removeSelectedC();
    void ClearSelection();
    void ReloadPage();

    bool HasExited = false;

private:
    ControllerCallback *callback;
    LocalBrowserView *view;
    LocalBrowserModel *model;
    Client &client;
};

class LocalBrowserModel
{
public:
    explicit LocalBrowserModel(Client &client);
    virtual ~LocalBrowserModel();

    void AddObserver(LocalBrowserView *view);
    void LoadPage(int page);
    // The list is copied, but its pointers still refer to the same SaveFile objects.
    std::vector<SaveFile *> GetPageStamps() { return pageStamps; }
    int GetPage() const { return page; }
    int GetPageCount();
    SaveFile *GetChosenStamp() { return chosenStamp; }
    void SetChosenStamp(SaveFile *stamp);
    bool GetMoveToFront() const { return moveToFront; }
    void SetMoveToFront(bool move) { moveToFront = move; }
    std::vector<ByteString> GetSelection() const { return selection; }
    void SelectStamp(ByteString stampID);
    void DeselectStamp(ByteString stampID);
    void ClearSelection();
    void RescanStamps();

private:
    void notifySavesListChanged();
    void notifyPageChanged();
    void notifySelectedChanged();

    Client &client;
    // The view compares these names with each button's file name; a name without a button on the
    // shown page simply finds no match.
    std::vector<ByteString> selection;
    SaveFile *chosenStamp = nullptr;
    std::vector<ByteString> pageIds;
    std::vector<SaveFile *> pageStamps;
    Observers<LocalBrowserView> observers;
    // Pages count from 1, the value on which the view hides its Prev button.
    int page = 1;
    bool moveToFront = true;
};
