/*
 * Ignores requests for screens, forwards links to the client, and frees a local save because the
 * call hands over its ownership.
 */
#include "game/GameScreens.h"

#include "client/Client.h"
#include "save/SaveFile.h"

void GameScreens::OpenSearch(const String &) {}
void GameScreens::OpenSavePreview(int, int, bool) {}
void GameScreens::ShowConsole() {}

void GameScreens::OpenLocalSave(SaveFile *file)
{
    delete file;
}

void GameScreens::OpenLink(const ByteString &address)
{
    Client::OpenServiceLink(address);
}
