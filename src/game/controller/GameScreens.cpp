/*
 * Empty openers let the controller call a screen that nobody has overridden without a null check
 * or an error, and OpenLink is the one body here that does work.
 */
#include "game/controller/GameScreens.h"

#include "client/Client.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "ui/DesktopOpener.h"

void GameScreens::OpenSearch(const String &) {}
void GameScreens::OpenSavePreview(int, int, bool) {}
void GameScreens::OpenLocalBrowse() {}
void GameScreens::OpenLogin() {}
void GameScreens::OpenProfile(const ByteString &) {}
void GameScreens::OpenTags(SaveInfo *) {}
void GameScreens::OpenOptions() {}
void GameScreens::OpenRenderOptions() {}
void GameScreens::ShowConsole() {}
void GameScreens::HideConsole() {}
void GameScreens::OpenStamps() {}
void GameScreens::OpenElementSearch() {}
void GameScreens::OpenUpdater() {}
void GameScreens::Update() {}

// The file arrives by value, so it is destroyed when the call ends, as is the record below.
void GameScreens::OpenLocalSave(std::unique_ptr<SaveFile>) {}
void GameScreens::OpenServerSave(std::unique_ptr<SaveInfo>, bool, bool) {}

void GameScreens::OpenLink(const ByteString &address)
{
    // Stays empty unless the opener writes a reason into it; it is handed on either way.
    ByteString problem;
    Client::OpenServiceLink(address, &problem);
    ui::ShowDesktopProblem("Could not open the link", problem);
}
