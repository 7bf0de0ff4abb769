#pragma once
// Opening what the command line names: a save file ("open") and an online save link ("sbxsave").
// Failures are told in an ErrorMessage titled "Error", pushed above the root window; nothing is loaded
// then. The loaders are the root window's (the game screen's) operations; the opened record is theirs
// to copy while they run and is deleted afterwards.
#include "core/String.h"

#include <functional>
#include <memory>
#include <vector>

class Client;
class SaveFile;
class SaveInfo;

void OpenSaveFileArgument(Client &client, const ByteString &path, const std::function<void(SaveFile *)> &load);

// Where a save link's record and data come from: the online service, or a test's stand-in.
struct SaveLinkSource
{
    std::function<std::unique_ptr<SaveInfo>(int id)> getSave;
    std::function<std::vector<char>(int id)> getSaveData;
    std::function<String()> lastError;
};
// The service through the client's synchronous save calls.
SaveLinkSource OnlineSaveSource(Client &client);

// The id of "sbxsave:<digits>[#anything]"; throws std::runtime_error with the text the user is shown.
int ParseSaveLink(const ByteString &link);
// Draws the "Loading save..." box on the engine's surface (the caller presents it).
void DrawLoadingSaveBox();
void OpenSaveLinkArgument(const ByteString &link, const SaveLinkSource &source,
                          const std::function<void(SaveInfo *)> &load);
