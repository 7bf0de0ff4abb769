/*
 * Carries mode changes from the render options view to the renderer and the resulting state back
 * again. The controller forwards a change to its model, the model alters the renderer if it has
 * one, and then it notifies its observers, which read the modes back through the model's getters.
 * The modes live in the renderer alone, so the boxes show what it holds rather than what was
 * clicked.
 */
#include "screens/local/RenderController.h"

#include "rendering/Renderer.h"
#include "screens/ControllerCallback.h"
#include "screens/local/RenderView.h"

RenderController::RenderController(Renderer *renderer, ControllerCallback *callback_)
{
    view = new RenderView();
    model = new RenderModel();
    view->AttachController(this);
    // The view is refreshed twice: here without a renderer, so modes of 0 clear the boxes, and
    // then by SetRenderer with the real modes.
    model->AddObserver(view);
    model->SetRenderer(renderer);
    callback = callback_;
}

RenderController::~RenderController()
{
    // The view leaves the screen before anything it uses is destroyed, and the model goes before
    // the view its observer list points at.
    view->CloseIfCurrent();
    delete callback;
    delete model;
    delete view;
}

void RenderController::SetRenderMode(uint32_t mode) { model->SetRenderMode(mode); }
void RenderController::UnsetRenderMode(uint32_t mode) { model->UnsetRenderMode(mode); }
void RenderController::SetDisplayMode(uint32_t mode) { model->SetDisplayMode(mode); }
void RenderController::UnsetDisplayMode(uint32_t mode) { model->UnsetDisplayMode(mode); }
void RenderController::SetColourMode(uint32_t mode) { model->SetColourMode(mode); }
void RenderController::LoadRenderPreset(int index) { model->LoadRenderPreset(index); }

void RenderController::Exit()
{
    view->CloseIfCurrent();
    // The callback stays owned until the destructor. It must not delete this controller, because
    // HasExited is written after it returns.
    if (callback)
        callback->ControllerExit();
    HasExited = true;
}

void RenderModel::AddObserver(RenderView *view)
{
    // Only the new view is brought up to date here; views added earlier are not notified again.
    observers.Add(view);
    view->NotifyRendererChanged(this);
    view->NotifyRenderChanged(this);
    view->NotifyDisplayChanged(this);
    view->NotifyColourChanged(this);
}

void RenderModel::SetRenderer(Renderer *renderer_)
{
    renderer = renderer_;
    NotifyRendererChanged();
    NotifyRenderChanged();
    NotifyDisplayChanged();
    NotifyColourChanged();
}

uint32_t RenderModel::GetRenderMode() const { return renderer ? renderer->RenderMask : 0; }
uint32_t RenderModel::GetDisplayMode() const { return renderer ? renderer->DisplayMask : 0; }
uint32_t RenderModel::GetColourMode() const { return renderer ? renderer->GetColourMode() : 0; }

void RenderModel::SetRenderMode(uint32_t mode)
{
    if (renderer)
        renderer->AddRenderMode(mode);
    NotifyRenderChanged();
}

void RenderModel::UnsetRenderMode(uint32_t mode)
{
    if (renderer)
        renderer->RemoveRenderMode(mode);
    NotifyRenderChanged();
}

void RenderModel::SetDisplayMode(uint32_t mode)
{
    if (renderer)
        renderer->AddDisplayMode(mode);
    NotifyDisplayChanged();
}

void RenderModel::UnsetDisplayMode(uint32_t mode)
{
    if (renderer)
        renderer->RemoveDisplayMode(mode);
    NotifyDisplayChanged();
}

void RenderModel::SetColourMode(uint32_t mode)
{
    if (renderer)
        renderer->SetColourMode(mode);
    NotifyColourChanged();
}

void RenderModel::LoadRenderPreset(int index)
{
    if (!renderer || index < 0 || index >= Renderer::PresetCount)
        return;
    // All three kinds of modes are set before the first notification, so no view sees half a
    // preset.
    RenderPreset preset = renderer->Presets[index];
    renderer->SetRenderModes(preset.RenderModes);
    renderer->SetDisplayModes(preset.DisplayModes);
    renderer->SetColourMode(preset.ColourMode);
    NotifyRenderChanged();
    NotifyDisplayChanged();
    NotifyColourChanged();
}

void RenderModel::NotifyRendererChanged()
{
    observers.Notify(&RenderView::NotifyRendererChanged, this);
}
void RenderModel::NotifyRenderChanged()
{
    observers.Notify(&RenderView::NotifyRenderChanged, this);
}
void RenderModel::NotifyDisplayChanged()
{
    observers.Notify(&RenderView::NotifyDisplayChanged, this);
}
void RenderModel::NotifyColourChanged()
{
    observers.Notify(&RenderView::NotifyColourChanged, this);
}
