#pragma once
// The screens the game screen opens but does not contain (the online and local browsers, the preview,
// login, profile, tags, upload, options, render options, console, stamps, the updater) and the desktop's
// link handler. They live in layers above the game screen: the program installs the real openers with
// GameController::SetScreens. This base opens no screen, drops what it is handed, and passes links to the
// client's opener, which takes http and https addresses only.
//
// An opener that keeps a child screen deletes it in Update once its window has closed (the game view is
// not ticked while a child is on top, so the child's result can still be read by its callback first),
// and every child left in its destructor.
#include "core/String.h"

#include <memory>

class SaveFile;
class SaveInfo;

class GameScreens
{
public:
    virtual ~GameScreens() = default;
    // The save browser, made on first use and reused; a non-empty query replaces its search.
    virtual void OpenSearch(const String &query);
    virtual void OpenSavePreview(int saveID, int saveDate, bool instant);
    virtual void OpenLocalBrowse();
    virtual void OpenLogin();
    virtual void OpenProfile(const ByteString &username);
    // The tag editor for the record, which it changes in place; the caller keeps it.
    virtual void OpenTags(SaveInfo *save);
    virtual void OpenOptions();
    virtual void OpenRenderOptions();
    virtual void ShowConsole();
    virtual void HideConsole();
    virtual void OpenStamps();
    virtual void OpenElementSearch();
    // The save-to-disk window for a file not named yet; the screen takes the file over and makes the
    // saved file current (GameModel::SetSaveFile).
    virtual void OpenLocalSave(std::unique_ptr<SaveFile> file);
    // The upload window for the record, taken over. With saveNow it uploads at once showing only its
    // progress. On success the uploaded record becomes current, with the uploader's own up vote when
    // ownVote is set.
    virtual void OpenServerSave(std::unique_ptr<SaveInfo> save, bool saveNow, bool ownVote);
    // Downloads and installs the pending update offer.
    virtual void OpenUpdater();
    virtual void OpenLink(const ByteString &address);
    // Once per frame: deletes the child screens whose windows have closed.
    virtual void Update();
};
