#pragma once
// The save preview screen: owns its model and view, drives the model's downloads from the view's tick
// and carries out the user's actions. The opener shows the view (GetView), deletes the controller once
// HasExited is set and, in its callback, reads GetOpenRequested and GetSaveInfo.
#include <functional>
#include <memory>

#include "client/Client.h"
#include "core/String.h"

class ControllerCallback;
class PreviewModel;
class PreviewView;
class SaveInfo;

// How the preview opens the screens it does not own: the login window and a user's profile. The
// program sets them once at start-up; without them the buttons do nothing.
struct PreviewOpeners
{
    // Opens the login window (its own controller keeps and ends it).
    std::function<void()> openLogin;
    std::function<void(const ByteString &username)> openProfile;
    static PreviewOpeners &Instance();
};

class PreviewController : public ClientListener
{
public:
    PreviewController(int saveID, int saveDate, bool instant, ControllerCallback *callback);
    PreviewController(int saveID, bool instant, ControllerCallback *callback);
    PreviewController(const PreviewController &) = delete;
    PreviewController &operator=(const PreviewController &) = delete;
    ~PreviewController() override;

    PreviewView *GetView() const { return view; }
    void Update();
    void Exit();
    void RequestOpen();
    void ToggleFavourite();
    bool PostComment(String comment);
    bool NextCommentPage();
    bool PrevCommentPage();
    void FileReport(String reason);
    void ShowInBrowser();
    void ShowLogin();
    SaveInfo *GetSaveInfo() const;
    bool GetOpenRequested() const;
    int GetSaveID() const { return saveID; }
    void NotifyAuthUserChanged(Client *sender) override;

    bool HasExited = false;

private:
    void Close();

    int saveID;
    int saveDate;
    PreviewModel *previewModel;
    PreviewView *view;
    std::unique_ptr<ControllerCallback> callback;
};
