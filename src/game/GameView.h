#pragma once
// The window of the game screen. It draws the field through the model's renderer every frame and hands
// every raw input event to the controller first: a false answer swallows the event, so the window's own
// dispatch does not run. The model tells it of every change through the notifications below, which it
// reads back through the model's getters.
#include "core/String.h"
#include "sim/Simulation.h"
#include "ui/Point.h"
#include "ui/Window.h"

class GameController;
class GameModel;

class GameView : public ui::Window
{
public:
    enum DrawMode
    {
        DrawPoints = 0,
        DrawLine = 1,
        DrawRect = 2,
        DrawFill = 3,
    };
    enum SelectMode
    {
        SelectNone = 0,
        SelectStamp = 1,
        SelectCopy = 2,
        SelectCut = 3,
        SelectPlace = 4,
    };

    GameView();
    ~GameView() override;

    void AttachController(GameController *controller_) { controller = controller_; }
    void SetModel(GameModel *model_) { model = model_; }

    // Window pixels of the cursor, as the engine last reported it to this window.
    ui::Point GetMousePosition() const { return currentMouse; }
    void SetSample(const FieldSample &sample_) { sample = sample_; }
    const FieldSample &GetSample() const { return sample; }
    bool IsSelecting() const { return selectMode != SelectNone; }
    // The zoom window follows the cursor until a click fixes it.
    bool IsPositioningZoom() const { return zoomEnabled && !zoomCursorFixed; }
    void BeginStampSelection() { selectMode = SelectStamp; }
    SelectMode GetSelectMode() const { return selectMode; }
    void SetDebugHUD(bool mode);
    bool GetDebugHUD() const { return showDebug; }
    void SetHudEnable(bool enabled) { showHud = enabled; }
    bool GetHudEnable() const { return showHud; }

    // Model notifications.
    virtual void NotifySimulationChanged(GameModel *sender);
    virtual void NotifyRendererChanged(GameModel *sender);
    virtual void NotifyPausedChanged(GameModel *sender);
    virtual void NotifySaveChanged(GameModel *sender);
    virtual void NotifyBrushChanged(GameModel *sender);
    virtual void NotifyMenuListChanged(GameModel *sender);
    virtual void NotifyToolListChanged(GameModel *sender);
    virtual void NotifyActiveToolsChanged(GameModel *sender);
    virtual void NotifyLastToolChanged(GameModel *sender);
    virtual void NotifyUserChanged(GameModel *sender);
    virtual void NotifyZoomChanged(GameModel *sender);
    virtual void NotifyColourSelectorVisibilityChanged(GameModel *sender);
    virtual void NotifyColourSelectorColourChanged(GameModel *sender);
    virtual void NotifyColourPresetsChanged(GameModel *sender);
    virtual void NotifyColourActivePresetChanged(GameModel *sender);
    virtual void NotifyPlaceSaveChanged(GameModel *sender);
    virtual void NotifyNotificationsChanged(GameModel *sender);
    virtual void NotifyQuickOptionsChanged(GameModel *sender);
    virtual void NotifyLogChanged(GameModel *sender, String entry);
    virtual void NotifyInfoTipChanged(GameModel *sender);
    virtual void NotifyToolTipChanged(GameModel *sender);

    // Raw input: the controller sees it first.
    void DispatchMouseMove(int x, int y, int dx, int dy) override;
    void DispatchMouseDown(int x, int y, int button) override;
    void DispatchMouseUp(int x, int y, int button) override;
    void DispatchMouseWheel(int x, int y, int delta) override;
    void DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    void DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    // The tick ends with the controller's frame update; the draw with its frame hook.
    void DispatchTick(float dt) override;
    void DispatchDraw() override;

protected:
    void OnDraw() override;

private:
    GameController *controller = nullptr;
    GameModel *model = nullptr;
    ui::Point currentMouse;
    FieldSample sample{};
    SelectMode selectMode = SelectNone;
    bool zoomEnabled = false;
    bool zoomCursorFixed = false;
    bool showDebug = false;
    bool showHud = true;
};
