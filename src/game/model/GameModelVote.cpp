// The vote on the current online save.
#include "client/Client.h"
#include "save/SaveInfo.h"
#include "game/model/GameModel.h"
#include "game/model/GameModelObserver.h"

void GameModel::SetVote(int direction)
{
    if (!currentSave)
        return;
    if (client.Vote(currentSave->GetID(), direction) != CallOk)
        throw GameModelException("Could not vote: " + client.GetLastError());
    // The direction is stored as passed, not reduced to 1 or -1, and before the notification, so
    // observers reading GetSave() find the record already updated.
    currentSave->SetScoreMine(direction);
    observers.Notify(&GameModelObserver::NotifySaveChanged, this);
}
