#pragma once
// The screens the game screen opens but does not contain (the save browser, the save preview, the
// console) and the desktop's link handler. The program installs the real ones; this base opens no screen
// and hands links to the client's opener, which takes http and https addresses only.
#include "core/String.h"

class SaveFile;

class GameScreens
{
public:
    virtual ~GameScreens() = default;
    virtual void OpenSearch(const String &query);
    virtual void OpenSavePreview(int saveID, int saveDate, bool instant);
    virtual void ShowConsole();
    virtual void OpenLink(const ByteString &address);
    // The save-to-disk window for a file not named yet; the screen takes the copy over and hands the
    // saved file back through GameController::LoadSaveFile's model (GameModel::SetSaveFile).
    virtual void OpenLocalSave(SaveFile *file);
};
