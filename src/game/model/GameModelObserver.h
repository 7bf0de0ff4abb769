#pragma once
// What the game model tells those who watch it: one call per kind of change, each naming the model that
// changed, which the observer reads back through its getters. The model knows its observers only
// through this, so the game's view (or a test's recorder) stands above the model and not beside it.
// Every call does nothing unless overridden, so an observer hears only what it asks for.
#include "core/String.h"

class GameModel;

class GameModelObserver
{
public:
    virtual ~GameModelObserver() = default;

    virtual void NotifySimulationChanged(GameModel *) {}
    virtual void NotifyRendererChanged(GameModel *) {}
    virtual void NotifyPausedChanged(GameModel *) {}
    virtual void NotifySaveChanged(GameModel *) {}
    virtual void NotifyBrushChanged(GameModel *) {}
    virtual void NotifyMenuListChanged(GameModel *) {}
    virtual void NotifyToolListChanged(GameModel *) {}
    virtual void NotifyActiveToolsChanged(GameModel *) {}
    virtual void NotifyLastToolChanged(GameModel *) {}
    virtual void NotifyUserChanged(GameModel *) {}
    virtual void NotifyZoomChanged(GameModel *) {}
    virtual void NotifyColourSelectorVisibilityChanged(GameModel *) {}
    virtual void NotifyColourSelectorColourChanged(GameModel *) {}
    virtual void NotifyColourPresetsChanged(GameModel *) {}
    virtual void NotifyColourActivePresetChanged(GameModel *) {}
    virtual void NotifyPlaceSaveChanged(GameModel *) {}
    virtual void NotifyNotificationsChanged(GameModel *) {}
    virtual void NotifyQuickOptionsChanged(GameModel *) {}
    // The line just added to the log (newest first in GameModel::GetLog).
    virtual void NotifyLogChanged(GameModel *, String) {}
    virtual void NotifyInfoTipChanged(GameModel *) {}
    virtual void NotifyToolTipChanged(GameModel *) {}
};
