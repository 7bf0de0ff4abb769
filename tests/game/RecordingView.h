/*
 * Lets a test check which notifications a GameModel sends, how often and in what order, without
 * drawing anything. Each override ignores the model it is given and appends a fixed name to one
 * shared list; none passes the call on to GameView, so the view's own state does not follow the
 * model. Log notifications also keep their text in a second list. Nothing here empties the lists,
 * so a test interested in a single step has to clear them before it.
 */
#pragma once
// A game view that records the model's notifications by name, in the order received.
#include <string>
#include <vector>

#include "game/view/GameView.h"

namespace gametest
{
class RecordingView : public GameView
{
public:
    std::vector<std::string> calls;
    // One line is added for each "Log" in calls, in the same order, so the two match up as long as
    // they are cleared together.
    std::vector<String> logLines;

    void NotifySimulationChanged(GameModel *) override { calls.push_back("Simulation"); }
    void NotifyRendererChanged(GameModel *) override { calls.push_back("Renderer"); }
    void NotifyPausedChanged(GameModel *) override { calls.push_back("Paused"); }
    void NotifySaveChanged(GameModel *) override { calls.push_back("Save"); }
    void NotifyBrushChanged(GameModel *) override { calls.push_back("Brush"); }
    void NotifyMenuListChanged(GameModel *) override { calls.push_back("MenuList"); }
    void NotifyToolListChanged(GameModel *) override { calls.push_back("ToolList"); }
    void NotifyActiveToolsChanged(GameModel *) override { calls.push_back("ActiveTools"); }
    void NotifyLastToolChanged(GameModel *) override { calls.push_back("LastTool"); }
    void NotifyUserChanged(GameModel *) override { calls.push_back("User"); }
    void NotifyZoomChanged(GameModel *) override { calls.push_back("Zoom"); }
    // The recorded names leave out Notify and Changed, and for the colour selector the word
    // Selector too; a test has to compare with these short forms.
    void NotifyColourSelectorVisibilityChanged(GameModel *) override { calls.push_back("ColourVisibility"); }
    void NotifyColourSelectorColourChanged(GameModel *) override { calls.push_back("ColourColour"); }
    void NotifyColourPresetsChanged(GameModel *) override { calls.push_back("ColourPresets"); }
    void NotifyColourActivePresetChanged(GameModel *) override { calls.push_back("ColourActivePreset"); }
    void NotifyPlaceSaveChanged(GameModel *) override { calls.push_back("PlaceSave"); }
    void NotifyNotificationsChanged(GameModel *) override { calls.push_back("Notifications"); }
    void NotifyQuickOptionsChanged(GameModel *) override { calls.push_back("QuickOptions"); }
    void NotifyLogChanged(GameModel *, String entry) override
    {
        calls.push_back("Log");
        logLines.push_back(entry);
    }
    void NotifyInfoTipChanged(GameModel *) override { calls.push_back("InfoTip"); }
    void NotifyToolTipChanged(GameModel *) override { calls.push_back("ToolTip"); }
};
}
