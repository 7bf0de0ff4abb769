#pragma once
#include "core/Observers.h"
// The render options screen: a strip of mode boxes and preset buttons below a live picture of the field.
// Every change goes to the renderer at once; nothing is stored.
#include <cstdint>
#include <vector>

class ControllerCallback;
class Renderer;
class RenderModel;
class RenderView;
namespace ui
{
class Window;
}

class RenderController
{
public:
    RenderController(Renderer *renderer, ControllerCallback *callback);
    RenderController(const RenderController &) = delete;
    RenderController &operator=(const RenderController &) = delete;
    virtual ~RenderController();

    RenderView *GetView() { return view; }

    void SetRenderMode(uint32_t mode);
    void UnsetRenderMode(uint32_t mode);
    void SetDisplayMode(uint32_t mode);
    void UnsetDisplayMode(uint32_t mode);
    void SetColourMode(uint32_t mode);
    void LoadRenderPreset(int index);

    void Exit();

    bool HasExited = false;

private:
    RenderView *view;
    RenderModel *model;
    ControllerCallback *callback;
};

class RenderModel
{
public:
    RenderModel() = default;
    virtual ~RenderModel() = default;

    // Sends the view the renderer and the three kinds of modes at once.
    void AddObserver(RenderView *view);
    void SetRenderer(Renderer *renderer);
    Renderer *GetRenderer() const { return renderer; }

    // 0 without a renderer.
    uint32_t GetRenderMode() const;
    uint32_t GetDisplayMode() const;
    uint32_t GetColourMode() const;

    // Without a renderer these change nothing but still refresh the views.
    void SetRenderMode(uint32_t mode);
    void UnsetRenderMode(uint32_t mode);
    void SetDisplayMode(uint32_t mode);
    void UnsetDisplayMode(uint32_t mode);
    void SetColourMode(uint32_t mode);
    // Ignored without a renderer or outside the preset table.
    void LoadRenderPreset(int index);

private:
    void NotifyRendererChanged();
    void NotifyRenderChanged();
    void NotifyDisplayChanged();
    void NotifyColourChanged();

    Observers<RenderView> observers;
    Renderer *renderer = nullptr;
};
