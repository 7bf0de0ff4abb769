/*
 * Declares the window that shows the renderer's modes and turns clicks and keys into controller
 * calls. The controller must be attached before input has any effect, and the Notify methods are
 * the way state comes back from the model.
 */
#pragma once
// The strip of render, display and colour mode boxes and preset buttons, drawn over the field.
#include "core/String.h"
#include "ui/Window.h"

#include <cstdint>
#include <vector>

class Renderer;
class RenderController;
class RenderModel;
namespace ui
{
class Checkbox;
}

class RenderView : public ui::Window
{
public:
    RenderView();

    void AttachController(RenderController *controller_) { controller = controller_; }
    RenderController *GetController() const { return controller; }

    void NotifyRendererChanged(RenderModel *model);
    void NotifyRenderChanged(RenderModel *model);
    void NotifyDisplayChanged(RenderModel *model);
    void NotifyColourChanged(RenderModel *model);

    void ShowHint(ui::Point position, String text) override;

    const std::vector<ui::Checkbox *> &RenderModes() const { return renderModes; }
    const std::vector<ui::Checkbox *> &DisplayModes() const { return displayModes; }
    const std::vector<ui::Checkbox *> &ColourModes() const { return colourModes; }
    int ToolTipPresence() const { return toolTipPresence; }

    // Nested so that the actions can reach the view's private controller pointer.
    class RenderModeAction;
    class DisplayModeAction;
    class ColourModeAction;
    class RenderPresetAction;

protected:
    void OnTick(float dt) override;
    void OnDraw() override;
    void OnCancelRequest(int source) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

private:
    void RequestExit();

    RenderController *controller = nullptr;
    Renderer *renderer = nullptr;
    // Filled once by the constructor and parallel to the value lists below; the boxes themselves
    // are created through Add.
    std::vector<ui::Checkbox *> renderModes;
    std::vector<ui::Checkbox *> displayModes;
    std::vector<ui::Checkbox *> colourModes;
    // The mode each box stands for, by the box's place in its list.
    std::vector<uint32_t> renderModeValues;
    std::vector<uint32_t> displayModeValues;
    std::vector<uint32_t> colourModeValues;
    String toolTip;
    // Runs from 0 (hidden) to 120; values below 52 draw the hint partly transparent.
    int toolTipPresence = 0;
    bool isToolTipFadingIn = false;
    // The x positions of the dividers between groups of boxes: the first group ends at 97 + 30 =
    // 127 and the next begins at 135, so 130 falls in the gap.
    int line1 = 130, line2 = 200, line3 = 270, line4 = 340;
};
