/*
 * Passes each input event to the controller and runs the window's own dispatch only on a true
 * answer or when no controller is attached. A tick runs the controller's mouse tick, the window's
 * tick and then the controller's update; a draw paints the picture of the model's renderer and
 * ends with the controller's tick. Both pointers may be null, since the controller clears them
 * when the view outlives it, so they are tested before use.
 */
#include "game/GameView.h"

#include "game/GameController.h"
#include "game/GameModel.h"
#include "rendering/Graphics.h"
#include "rendering/Renderer.h"

GameView::GameView() : ui::Window(ui::Point(0, 0), ui::Point(Graphics::Width, Graphics::Height)) {}

GameView::~GameView() = default;

void GameView::SetDebugHUD(bool mode)
{
    // The flag is kept even without a model; the renderer gets its copy only when a model is
    // attached.
    showDebug = mode;
    if (model)
        model->GetRenderer()->ShowDebugLines = mode;
}

// The empty notifications are virtual hooks: the model can call them on a view that shows none of
// these changes.
void GameView::NotifySimulationChanged(GameModel *) {}
void GameView::NotifyRendererChanged(GameModel *) {}
void GameView::NotifyPausedChanged(GameModel *) {}
void GameView::NotifySaveChanged(GameModel *) {}
void GameView::NotifyBrushChanged(GameModel *) {}
void GameView::NotifyMenuListChanged(GameModel *) {}
void GameView::NotifyToolListChanged(GameModel *) {}

void GameView::NotifyActiveToolsChanged(GameModel *sender)
{
    if (!controller)
        return;
    for (int selection = 0; selection < 4; selection++)
        controller->ActiveToolChanged(selection, sender->GetActiveTool(selection));
}

void GameView::NotifyLastToolChanged(GameModel *) {}
void GameView::NotifyUserChanged(GameModel *) {}

void GameView::NotifyZoomChanged(GameModel *sender)
{
    // IsPositioningZoom reads this copy, and the controller's MouseDown asks it before looking for
    // signs.
    zoomEnabled = sender->GetZoomEnabled();
}

void GameView::NotifyColourSelectorVisibilityChanged(GameModel *) {}
void GameView::NotifyColourSelectorColourChanged(GameModel *) {}
void GameView::NotifyColourPresetsChanged(GameModel *) {}
void GameView::NotifyColourActivePresetChanged(GameModel *) {}
void GameView::NotifyPlaceSaveChanged(GameModel *) {}
void GameView::NotifyNotificationsChanged(GameModel *) {}
void GameView::NotifyQuickOptionsChanged(GameModel *) {}
void GameView::NotifyLogChanged(GameModel *, String) {}
void GameView::NotifyInfoTipChanged(GameModel *) {}
void GameView::NotifyToolTipChanged(GameModel *) {}

void GameView::DispatchMouseMove(int x, int y, int dx, int dy)
{
    // Stored before the controller is asked, so the position stays current even when the move is
    // then swallowed.
    currentMouse = ui::Point(x, y);
    if (controller && !controller->MouseMove(x, y, dx, dy))
        return;
    ui::Window::DispatchMouseMove(x, y, dx, dy);
}

void GameView::DispatchMouseDown(int x, int y, int button)
{
    currentMouse = ui::Point(x, y);
    if (controller && !controller->MouseDown(x, y, button))
        return;
    ui::Window::DispatchMouseDown(x, y, button);
}

void GameView::DispatchMouseUp(int x, int y, int button)
{
    currentMouse = ui::Point(x, y);
    // The 0 marks an ordinary release; for other reasons the controller leaves sign links alone.
    if (controller && !controller->MouseUp(x, y, button, 0))
        return;
    ui::Window::DispatchMouseUp(x, y, button);
}

void GameView::DispatchMouseWheel(int x, int y, int delta)
{
    if (controller && !controller->MouseWheel(x, y, delta))
        return;
    ui::Window::DispatchMouseWheel(x, y, delta);
}

void GameView::DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    if (controller && !controller->KeyPress(key, scan, repeat, shift, ctrl, alt))
        return;
    ui::Window::DispatchKeyPress(key, scan, repeat, shift, ctrl, alt);
}

void GameView::DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    if (controller && !controller->KeyRelease(key, scan, repeat, shift, ctrl, alt))
        return;
    ui::Window::DispatchKeyRelease(key, scan, repeat, shift, ctrl, alt);
}

void GameView::DispatchTick(float dt)
{
    if (controller)
        controller->MouseTick();
    ui::Window::DispatchTick(dt);
    if (controller)
        controller->Update();
}

void GameView::OnDraw()
{
    if (!model)
        return;
    Renderer *ren = model->GetRenderer();
    // The zoom window comes last, over the finished frame.
    ren->ClearScreen();
    ren->RenderFrame();
    ren->DrawZoomWindow();
}

void GameView::DispatchDraw()
{
    ui::Window::DispatchDraw();
    if (controller)
        controller->Tick();
}
