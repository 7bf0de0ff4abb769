/*
 * Builds the strip of mode boxes and preset buttons from two tables, and draws it with the live
 * field above. A click runs an action that calls the controller; the model then calls back the
 * Notify methods, which set the check marks from the renderer's modes. Those methods rely on the
 * box lists and value lists that the constructor fills in step. Hints fade in and out through a
 * counter that ShowHint, OnTick and OnDraw share.
 */
#include "screens/local/RenderView.h"

#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "screens/local/RenderController.h"
#include "ui/Button.h"
#include "ui/Checkbox.h"
#include "ui/Engine.h"

#include <algorithm>

// Holds the view rather than the controller because the boxes are built in the view's constructor,
// before AttachController has run. The controller is therefore looked up at each click, and a
// click without one does nothing.
class RenderView::RenderModeAction : public ui::CheckboxAction
{
public:
    RenderModeAction(RenderView *view_, uint32_t mode_) : view(view_), mode(mode_) {}
    void OnToggled(ui::Checkbox *sender) override
    {
        if (!view->controller)
            return;
        // The box has already changed when this runs, so its new state chooses between adding and
        // removing the mode.
        if (sender->checked)
            view->controller->SetRenderMode(mode);
        else
            view->controller->UnsetRenderMode(mode);
    }

private:
    RenderView *view;
    uint32_t mode;
};

// Works as RenderModeAction does, but on the display modes, which the model keeps apart and
// announces separately.
class RenderView::DisplayModeAction : public ui::CheckboxAction
{
public:
    DisplayModeAction(RenderView *view_, uint32_t mode_) : view(view_), mode(mode_) {}
    void OnToggled(ui::Checkbox *sender) override
    {
        if (!view->controller)
            return;
        if (sender->checked)
            view->controller->SetDisplayMode(mode);
        else
            view->controller->UnsetDisplayMode(mode);
    }

private:
    RenderView *view;
    uint32_t mode;
};

// Colour modes exclude one another, so there is no unset call: checking a box replaces the current
// mode and unchecking it sends 0. With Life (2) active, checking Heat sends 1, and the refresh
// that follows clears Life.
class RenderView::ColourModeAction : public ui::CheckboxAction
{
public:
    ColourModeAction(RenderView *view_, uint32_t mode_) : view(view_), mode(mode_) {}
    void OnToggled(ui::Checkbox *sender) override
    {
        if (view->controller)
            view->controller->SetColourMode(sender->checked ? mode : 0);
    }

private:
    RenderView *view;
    uint32_t mode;
};

class RenderView::RenderPresetAction : public ui::ButtonAction
{
public:
    RenderPresetAction(RenderView *view_, int preset_) : view(view_), preset(preset_) {}
    void OnAction(ui::Button *) override
    {
        if (view->controller)
            view->controller->LoadRenderPreset(preset);
    }

private:
    RenderView *view;
    int preset;
};

RenderView::RenderView() : ui::Window(ui::Point(0, 0), ui::Point(612, 424))
{
    // The preset number is stored in each row because the order on screen differs from the
    // renderer's preset order: the tenth row loads preset 0.
    struct PresetButton
    {
        int x, y;
        const char *toolTip;
        Icon icon;
        int preset;
    };
    static const PresetButton presets[] = {
        { 575, 390, "Velocity display mode preset", 31, 1 },
        { 575, 408, "Pressure display mode preset", 30, 2 },
        { 536, 390, "Persistent display mode preset", 33, 3 },
        { 536, 408, "Fire display mode preset", 24, 4 },
        { 497, 390, "Blob display mode preset", 27, 5 },
        { 497, 408, "Heat display mode preset", 34, 6 },
        { 458, 390, "Fancy display mode preset", 26, 7 },
        { 458, 408, "Nothing display mode preset", 28, 8 },
        { 419, 390, "Heat gradient display mode preset", 36, 9 },
        { 419, 408, "Alternative Velocity display mode preset", 29, 0 },
        { 380, 390, "Life display mode preset", 35, 10 },
    };
    for (const PresetButton &p : presets)
    {
        auto *button = &Add<ui::Button>(ui::Point(p.x, p.y), ui::Point(30, 13), String(), String(p.toolTip));
        button->SetIcon(p.icon);
        button->SetAction(new RenderPresetAction(this, p.preset));
    }

    // The kind decides which pair of lists a box joins and which action it gets.
    enum Kind { RenderKind, DisplayKind, ColourKind };
    struct ModeBox
    {
        int x, y;
        const char *caption;
        const char *toolTip;
        Icon icon;
        Kind kind;
        // A bit mask for render and display boxes, which may span several bits, but one exclusive
        // value for colour boxes.
        uint32_t mode;
    };
    static const ModeBox boxes[] = {
        { 1, 388, "Effects", "Adds Special flare effects to some elements", 23, RenderKind, 0xFF00F270 },
        { 1, 406, "Fire", "Fire effect for gasses", 24, RenderKind, 0x0003F380 },
        { 33, 388, "Glow", "Glow effect on some elements", 25, RenderKind, 0x0000F388 },
        { 33, 406, "Blur", "Blur effect for liquids", 26, RenderKind, 0x0000F384 },
        { 65, 388, "Blob", "Makes everything be drawn like a blob", 27, RenderKind, 0x0000F382 },
        { 65, 406, "Point", "Basic rendering, without this, most things will be invisible", 28, RenderKind, 0x0400F381 },
        { 97, 388, "Spark", "Glow effect on sparks", 23, RenderKind, 0x0004F380 },
        { 135, 388, "Alt. Air", "Displays pressure as red and blue, and velocity as white", 29, DisplayKind, 0x01 },
        { 135, 406, "Pressure", "Displays pressure, red is positive and blue is negative", 30, DisplayKind, 0x02 },
        { 167, 388, "Velocity",
          "Displays velocity and positive pressure: up/down adds blue, right/left adds red, still pressure adds green",
          31, DisplayKind, 0x04 },
        { 167, 406, "Air-heat", "Displays the temperature of the air like heat display does", 34, DisplayKind, 0x08 },
        { 205, 406, "Warp", "Gravity lensing, Newtonian Gravity bends light with this on", 32, DisplayKind, 0x10 },
        { 205, 388, "Effect", "Enables moving solids, stickmen guns, and premium(tm) graphics", 23, DisplayKind, 0x40 },
        { 237, 388, "Persistent", "Element paths persist on the screen for a while", 33, DisplayKind, 0x20 },
        { 275, 388, "Heat", "Displays temperatures of the elements, dark blue is coldest, pink is hottest", 34, ColourKind, 1 },
        { 275, 406, "Life", "Displays the life value of elements in greyscale gradients", 35, ColourKind, 2 },
        { 307, 406, "H-Gradient", "Changes colors of elements slightly to show heat diffusing through them", 36, ColourKind, 4 },
        { 307, 388, "Basic", "No special effects at all for anything, overrides all other options and deco", 28, ColourKind, 8 },
    };
    for (const ModeBox &b : boxes)
    {
        auto *box = &Add<ui::Checkbox>(ui::Point(b.x, b.y), ui::Point(30, 16), String(b.caption), String(b.toolTip));
        box->SetIcon(b.icon);
        switch (b.kind)
        {
        // The box and its value must be appended together, since the Notify methods pair them by
        // index.
        case RenderKind:
            renderModes.push_back(box);
            renderModeValues.push_back(b.mode);
            box->SetAction(new RenderModeAction(this, b.mode));
            break;
        case DisplayKind:
            displayModes.push_back(box);
            displayModeValues.push_back(b.mode);
            box->SetAction(new DisplayModeAction(this, b.mode));
            break;
        case ColourKind:
            colourModes.push_back(box);
            colourModeValues.push_back(b.mode);
            box->SetAction(new ColourModeAction(this, b.mode));
            break;
        }
    }
}

// Keeps the pointer for OnDraw, which draws no field while it is null.
void RenderView::NotifyRendererChanged(RenderModel *model) { renderer = model->GetRenderer(); }

void RenderView::NotifyRenderChanged(RenderModel *model)
{
    uint32_t mask = model->GetRenderMode();
    // Render modes share bits, so a box is checked only if all of its bits are set; a plain
    // non-zero test would check too many. With only Point on, the mask is 0x0400F381. Fire
    // (0x0003F380) then yields 0x0000F380, which is not its full value, and stays unchecked.
    for (size_t i = 0; i < renderModes.size(); i++)
        renderModes[i]->checked = (mask & renderModeValues[i]) == renderModeValues[i];
}

void RenderView::NotifyDisplayChanged(RenderModel *model)
{
    uint32_t mask = model->GetDisplayMode();
    for (size_t i = 0; i < displayModes.size(); i++)
        displayModes[i]->checked = (mask & displayModeValues[i]) == displayModeValues[i];
}

void RenderView::NotifyColourChanged(RenderModel *model)
{
    uint32_t mode = model->GetColourMode();
    // Compared for equality, not by bits, so at most one box is checked, and none when the mode is
    // 0.
    for (size_t i = 0; i < colourModes.size(); i++)
        colourModes[i]->checked = mode == colourModeValues[i];
}

// The position is ignored because hints have a fixed place above the strip. The flag lasts for one
// tick, so the hint keeps rising only while this is called again between ticks.
void RenderView::ShowHint(ui::Point, String text)
{
    toolTip = std::move(text);
    isToolTipFadingIn = true;
}

void RenderView::OnTick(float dt)
{
    if (isToolTipFadingIn)
    {
        isToolTipFadingIn = false;
        // The rise is at least twice the fall below, which also runs in this tick. At dt 1 a
        // hinted tick takes 10 to 12 and then to 11, a net gain of one. The minimum steps keep the
        // fade moving when dt is small enough to truncate to 0.
        if (toolTipPresence < 120)
            toolTipPresence = std::min(120, toolTipPresence + std::max(2, int(2 * dt)));
    }
    // Runs in hinted ticks too, so at dt 1 a steady hint settles at 119 rather than 120. Without
    // hints the counter falls until it stops at 0.
    if (toolTipPresence > 0)
        toolTipPresence = std::max(0, toolTipPresence - std::max(1, int(dt)));
}

void RenderView::OnDraw()
{
    Graphics *g = Surface();
    if (!g)
        return;
    // The area is wiped first so that nothing from the previous frame remains, even when there is
    // no renderer to repaint the field.
    g->ClearRect(-1, -1, 630, 425);
    if (renderer)
    {
        // The field must be drawn before the lines and the hint, which would otherwise be painted
        // over.
        renderer->ClearScreen();
        renderer->RenderFrame();
        if (renderer->ZoomEnabled)
            renderer->DrawZoomWindow();
    }
    g->DrawLine(0, 384, 611, 384, 200, 200, 200, 255);
    for (int x : { line1, line2, line3, line4 })
        g->DrawLine(x, 384, x, 424, 200, 200, 200, 255);
    g->DrawLine(612, 0, 612, 424, 255, 255, 255, 255);
    // Opacity follows the counter up to 51, where 51 * 5 is exactly 255, and stays full above
    // that. With a height of 424 the text starts at y 372, just above the strip's top line at 384.
    if (toolTipPresence > 0 && !toolTip.empty())
        g->DrawText(6, size.y - 52, toolTip, 255, 255, 255, toolTipPresence < 52 ? toolTipPresence * 5 : 255);
}

void RenderView::OnKeyPress(int key, int, bool repeat, bool shift, bool, bool)
{
    if (repeat || !controller)
        return;
    // Shift+1 is tested first because it would otherwise load preset 1; it reaches preset 10,
    // which has no digit of its own. Shift makes no difference to the other digits.
    if (shift && key == '1')
        controller->LoadRenderPreset(10);
    else if (key >= '0' && key <= '9')
        controller->LoadRenderPreset(key - '0');
}

void RenderView::OnMouseDown(int x, int y, int)
{
    // A press on the strip, from y 384 down, keeps the screen open; one on the field or to the
    // right of the view closes it.
    if (x > 612 || y < 384)
        RequestExit();
}

void RenderView::OnCancelRequest(int)
{
    RequestExit();
}

// A press right of the field is both a press on the view and one outside its rectangle; the screen
// closes (and its callback runs) once.
void RenderView::RequestExit()
{
    // Exit takes the view off the screen, so a second request from the same press fails this test.
    if (controller && ui::Engine::Instance().GetWindow() == this)
        controller->Exit();
}
