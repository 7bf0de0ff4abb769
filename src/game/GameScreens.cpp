#include "game/GameScreens.h"

#include "client/Client.h"

void GameScreens::OpenSearch(const String &) {}
void GameScreens::OpenSavePreview(int, int, bool) {}
void GameScreens::ShowConsole() {}

void GameScreens::OpenLink(const ByteString &address)
{
    Client::OpenServiceLink(address);
}
