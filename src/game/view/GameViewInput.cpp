// The view's mouse and key handling: which slot a press uses, the four drawing modes, the freehand
// stroke held between frames, region selections and the zoom window. Keys go to the controller's key
// table; the view keeps the modifier keys, which pick its drawing modes.
#include <algorithm>
#include <cstdint>

#include "core/ImageBuffer.h"
#include "game/controller/GameController.h"
#include "game/view/GameView.h"
#include "graphics/Graphics.h"
#include "records/Sign.h"
#include "ui/Keys.h"

namespace
{
// Takes window coordinates and accepts x from 0 to FieldWidth - 1 and y from 0 to FieldHeight - 1.
// OnMouseDown uses it to keep presses beside the field from starting a stroke.
bool OutsideField(int x, int y)
{
    return x < 0 || y < 0 || x >= GameView::FieldWidth || y >= GameView::FieldHeight;
}

}

// The controller's own mapping is used when there is one. Without it the point is clamped, so a
// pointer left of the field gives x = 0 and one past the right edge gives FieldWidth - 1.
ui::Point GameView::PointTranslate(ui::Point point) const
{
    if (controller)
        return controller->PointTranslate(point);
    return ui::Point(std::clamp(point.x, 0, FieldWidth - 1), std::clamp(point.y, 0, FieldHeight - 1));
}

// Snaps to a horizontal, vertical or diagonal line, depending on how far one axis outweighs the
// other. From (0, 0), an end at (10, 4) has 4 < 5 and becomes (10, 0), while (10, 5) passes both
// tests and becomes the diagonal end (7, 7).
ui::Point GameView::LineSnapCoords(ui::Point point1, ui::Point point2)
{
    const int dx = point2.x - point1.x, dy = point2.y - point1.y;
    if (std::abs(dy) < std::abs(dx / 2))
        return ui::Point(point2.x, point1.y);
    if (std::abs(dx) < std::abs(dy / 2))
        return ui::Point(point1.x, point2.y);
    return RectSnapCoords(point1, point2);
}

// Makes both sides equal by averaging their lengths, keeping the direction of the drag. From (0,
// 0), (10, 4) becomes (7, 7) and (10, -4) becomes (7, -7).
ui::Point GameView::RectSnapCoords(ui::Point point1, ui::Point point2)
{
    const int dx = point2.x - point1.x, dy = point2.y - point1.y;
    // The product only serves to compare the signs, and it is widened so that long distances
    // cannot overflow int. A zero side also lands here: (10, 0) from the origin gives (5, -5).
    if (int64_t(dx) * dy <= 0)
        return ui::Point(point1.x + (dx - dy) / 2, point1.y + (dy - dx) / 2);
    const int t = (dx + dy) / 2;
    return ui::Point(point1.x + t, point1.y + t);
}

void GameView::UpdateToolStrength()
{
    if (!controller)
        return;
    // Shift is tested first, so with both keys held the strength is 10, not 0.1.
    if (shiftBehaviour)
        controller->SetToolStrength(10.0f);
    else if (ctrlBehaviour)
        controller->SetToolStrength(0.1f);
    else
        controller->SetToolStrength(1.0f);
}

// Derives the mode from the modifier flags alone. Callers decide when that is allowed, because
// calling it during a held stroke would change the kind of shape being drawn.
void GameView::UpdateDrawMode()
{
    if (ctrlBehaviour && shiftBehaviour)
        drawMode = toolBrush ? DrawPoints : DrawFill;
    else if (ctrlBehaviour)
        drawMode = DrawRect;
    else if (shiftBehaviour)
        drawMode = DrawLine;
    else
        drawMode = DrawPoints;
}

void GameView::EnableShiftBehaviour()
{
    if (shiftBehaviour)
        return;
    shiftBehaviour = true;
    // A held stroke keeps the mode it began with, so pressing Shift halfway through a freehand
    // line does not turn it into a straight one. OnMouseUp picks the new mode up afterwards.
    // During a region selection no shape is being drawn, so the mode may change at once.
    if (!isMouseDown || selectMode != SelectNone)
        UpdateDrawMode();
    // Unlike the mode, the strength follows the key even in the middle of a stroke.
    UpdateToolStrength();
}

// Has no early return, unlike the enabling method, so OnBlur can call it whether or not the key
// was down and still get mode and strength recomputed.
void GameView::DisableShiftBehaviour()
{
    shiftBehaviour = false;
    if (!isMouseDown || selectMode != SelectNone)
        UpdateDrawMode();
    UpdateToolStrength();
}

void GameView::EnableCtrlBehaviour()
{
    if (ctrlBehaviour)
        return;
    ctrlBehaviour = true;
    if (!isMouseDown || selectMode != SelectNone)
        UpdateDrawMode();
    UpdateToolStrength();
    ShowCtrlLook(true);
}

void GameView::DisableCtrlBehaviour()
{
    ctrlBehaviour = false;
    if (!isMouseDown || selectMode != SelectNone)
        UpdateDrawMode();
    UpdateToolStrength();
    ShowCtrlLook(false);
}

// Sets two flags with different readers: drawSnap makes FinishDrawing snap the shape on release,
// while altBehaviour picks the slot in OnMouseDown and snaps the wind line in OnTick.
void GameView::EnableAltBehaviour()
{
    altBehaviour = true;
    drawSnap = true;
}

void GameView::DisableAltBehaviour()
{
    altBehaviour = false;
    drawSnap = false;
}

void GameView::EnterRegionMode(SelectMode mode)
{
    selectMode = mode;
    // A button already held when the mode starts must not count as the region's press; the drag
    // has to begin with a new one.
    isMouseDown = false;
    // An x of -1 means that no corner is chosen yet. OnMouseDown, OnMouseMove and OnMouseUp all
    // test for it.
    selectPoint1 = selectPoint2 = ui::Point(-1, -1);
    const char *texts[] = {
        "",
        "Click-and-drag to specify an area to create a stamp (right click = cancel)",
        "Click-and-drag to specify an area to copy (right click = cancel)",
        "Click-and-drag to specify an area to copy then cut (right click = cancel)",
    };
    // The mode is used directly as an index, so only modes numbered 0 to 3 may be passed in.
    toolTip = String(U"\x0F\xEF\xEF\x10") + String(texts[mode]);
    // 120 is the top of the fade range in OnTick, so the instruction appears at full strength
    // without fading in.
    toolTipPresence = 120;
}

// Starts positioning the zoom window: OnTick moves it with the pointer until a release in
// OnMouseUp sets zoomCursorFixed. Any held stroke is dropped first, so it does not go on drawing
// meanwhile.
void GameView::ToggleZoomOn()
{
    isMouseDown = false;
    zoomCursorFixed = false;
    if (controller)
        controller->SetZoomEnabled(true);
}

// Raw events: the controller (and through it the scripts) first.

void GameView::DispatchMouseMove(int x, int y, int dx, int dy)
{
    // A move the scripts refused never happened for the view: the cursor point, and the held fill, the
    // zoom window, the brush outline and the sample that follow it, stay where they were.
    if (controller && !controller->MouseMove(x, y, dx, dy))
        return;
    currentMouse = ui::Point(x, y);
    ui::Window::DispatchMouseMove(x, y, dx, dy);
}

void GameView::DispatchMouseDown(int x, int y, int button)
{
    DeleteRetired();
    // Shortens a long intro to its last 50 units, which OnTick then counts down. This comes before
    // the controller is asked, so even a refused press does it.
    if (introText > 50)
        introText = 50;
    if (controller && !controller->MouseDown(x, y, button))
        return;
    ui::Window::DispatchMouseDown(x, y, button);
}

void GameView::DispatchMouseUp(int x, int y, int button)
{
    // The last argument tells the controller why the button went up: 0 for a real release, 1 when
    // OnBlur sends it, 2 when a stroke ends at the zoom window's edge.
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
    DeleteRetired();
    // A refused tick abandons the held stroke and any region selection, but the window's own tick
    // below still runs, so fades and the controller's Update go on.
    if (controller && !controller->MouseTick())
    {
        isMouseDown = false;
        selectMode = SelectNone;
        drawMode = DrawPoints;
    }
    ui::Window::DispatchTick(dt);
}

void GameView::DispatchDraw()
{
    // The window and its components draw first; the controller's Tick comes after them in the same
    // frame.
    ui::Window::DispatchDraw();
    if (controller)
        controller->Tick();
}

// The window's own handlers, reached after the components.

void GameView::OnMouseDown(int x, int y, int button)
{
    currentMouse = ui::Point(x, y);
    // Alt alone makes any button use slot 2. With Shift or Ctrl held as well, the button decides
    // as usual.
    if (altBehaviour && !shiftBehaviour && !ctrlBehaviour)
    {
        if (IsPositioningZoom())
            return;
        if (selectMode != SelectNone)
        {
            // No corner is set on this path. If none was chosen before, the release finds x still
            // at -1 and ends the mode without acting on a region.
            isMouseDown = true;
            return;
        }
        if (OutsideField(x, y))
            return;
        toolIndex = 2;
    }
    else
    {
        // While the zoom window is being positioned a press does nothing; the release fixes the
        // window in place.
        if (IsPositioningZoom())
            return;
        if (selectMode != SelectNone)
        {
            isMouseDown = true;
            // Only the left button sets the first corner. When a save is being placed the point
            // already follows the pointer, so the -1 test leaves it alone.
            if (button == 1 && selectPoint1.x == -1)
                selectPoint1 = selectPoint2 = PointTranslate(currentMouse);
            return;
        }
        if (OutsideField(x, y))
            return;
        // Left, right and middle map to slots 0, 1 and 2. Any other button keeps the slot of the
        // previous press.
        if (button == 1)
            toolIndex = 0;
        else if (button == 3)
            toolIndex = 1;
        else if (button == 2)
            toolIndex = 2;
    }
    if (controller)
        controller->SetLastTool(controller->GetActiveTool(toolIndex));
    // Fixes the mode for the whole stroke from the modifiers held now; the key handlers leave it
    // alone once isMouseDown is set.
    UpdateDrawMode();
    isMouseDown = true;
    // One undo step per press, in the model's history through the controller.
    if (controller)
        controller->HistorySnapshot();
    const ui::Point point = PointTranslate(currentMouse);
    switch (drawMode)
    {
    // Lines and rectangles only remember their start here. FinishDrawing draws them on release.
    case DrawLine:
    case DrawRect:
        drawPoint1 = point;
        break;
    // Both ends are the same point, so a click without movement still draws. The false marks the
    // first dab; the later calls in this stroke pass true.
    case DrawPoints:
        currentPoint = lastPoint = point;
        if (controller)
            controller->DrawPoints(toolIndex, lastPoint, currentPoint, false);
        break;
    case DrawFill:
        if (controller)
            controller->DrawFill(toolIndex, point);
        break;
    }
}

void GameView::OnMouseMove(int x, int y, int, int)
{
    const bool inZoom = controller && controller->MouseInZoom(ui::Point(x, y));
    currentMouse = ui::Point(x, y);
    mousePosition = PointTranslate(currentMouse);
    if (selectMode != SelectNone)
    {
        // When placing a save, both points follow the pointer even with no button down, so a click
        // has a valid target.
        if (selectMode == SelectPlace)
            selectPoint1 = mousePosition;
        if (selectPoint1.x != -1)
            selectPoint2 = mousePosition;
    }
    else if (isMouseDown)
    {
        // Compares with the zoom state of the previous move, because the same pointer motion maps
        // to different field points inside and outside the zoom window.
        if (inZoom == mouseInZoom)
        {
            if (drawMode == DrawPoints)
            {
                currentPoint = mousePosition;
                if (controller)
                    controller->DrawPoints(toolIndex, lastPoint, currentPoint, true);
                // The next segment starts where this one ended, which keeps a fast stroke free of
                // gaps.
                lastPoint = currentPoint;
                // Tells OnTick that this stroke has already been drawn since the last tick, so it
                // skips its own drawing once.
                drawnByMove = true;
            }
            else if (drawMode == DrawFill)
            {
                if (controller)
                    controller->DrawFill(toolIndex, mousePosition);
                drawnByMove = true;
            }
        }
        else if (drawMode == DrawPoints || drawMode == DrawFill)
        {
            // The stroke crossed the zoom window's edge: it ends there.
            isMouseDown = false;
            drawMode = DrawPoints;
            if (controller)
                controller->MouseUp(x, y, 0, 2);
        }
    }
    // Stored only after the comparison above, which needs the old value.
    mouseInZoom = inZoom;
    // A delayed menu change waits for a pointer move; -1 means none is waiting.
    if (delayedActiveMenu != -1)
    {
        if (controller)
            controller->SetActiveMenu(delayedActiveMenu);
        delayedActiveMenu = -1;
    }
    UpdateToolButtonScroll();
}

void GameView::OnMouseUp(int x, int y, int button)
{
    currentMouse = ui::Point(x, y);
    if (IsPositioningZoom())
    {
        zoomCursorFixed = true;
        drawMode = DrawPoints;
        isMouseDown = false;
        UpdateDrawMode();
        return;
    }
    if (isMouseDown)
    {
        isMouseDown = false;
        if (selectMode != SelectNone)
        {
            // The region is acted on only for a left release with both corners set. Any other
            // release just ends the mode.
            if (button == 1 && selectPoint1.x != -1 && selectPoint1.y != -1 && selectPoint2.x != -1 &&
                selectPoint2.y != -1)
                FinishRegion(y);
            selectMode = SelectNone;
            return;
        }
        const ui::Point point = PointTranslate(ui::Point(x, y));
        // FinishDrawing reads drawPoint2 for lines and rectangles, so it must be set before that
        // call.
        if (drawMode == DrawLine || drawMode == DrawRect)
            drawPoint2 = point;
        if (controller)
            FinishDrawing(point);
    }
    // Cancels a region on a right or middle release even when its press was not recorded, for
    // example because the mode began while the button was down.
    if (!isMouseDown && button != 1 && selectMode != SelectNone)
        selectMode = SelectNone;
    // Catches up with modifier keys that changed while the stroke kept its mode.
    UpdateDrawMode();
}

void GameView::OnMouseWheel(int, int, int delta)
{
    if (!delta || selectMode != SelectNone)
        return;
    AdjustCursorSize(delta, false);
}

// The same wheel input resizes the zoom window while that is being positioned, and the brush
// otherwise. Only the brush call is given the Shift and Ctrl states.
void GameView::AdjustCursorSize(int delta, bool logarithmic)
{
    if (!controller)
        return;
    if (IsPositioningZoom())
        controller->AdjustZoomSize(delta, logarithmic);
    else
        controller->AdjustBrushSize(delta, logarithmic, shiftBehaviour, ctrlBehaviour);
}

// Needs a controller, which the caller checks. It ends the stroke according to the mode chosen at
// the press, not the keys held now.
void GameView::FinishDrawing(ui::Point point)
{
    switch (drawMode)
    {
    case DrawLine:
    case DrawRect:
    {
        const ui::Point start = PointTranslate(drawPoint1);
        ui::Point end = drawPoint2;
        if (drawMode == DrawRect)
        {
            if (drawSnap)
                end = RectSnapCoords(start, end);
            controller->DrawRect(toolIndex, start, end);
        }
        else
        {
            if (drawSnap)
                end = LineSnapCoords(start, end);
            controller->DrawLine(toolIndex, start, end);
        }
        break;
    }
    // Joins the last drawn point to the release point, then reports the click, so ToolClick comes
    // once, at the end of a freehand stroke.
    case DrawPoints:
        controller->DrawPoints(toolIndex, lastPoint, point, true);
        controller->ToolClick(toolIndex, point);
        break;
    case DrawFill:
        controller->DrawFill(toolIndex, point);
        break;
    }
}

void GameView::OnBlur()
{
    // Without the platform's word, what this view saw pressed is what is still down.
    const bool heldHere = shiftBehaviour || ctrlBehaviour || altBehaviour;
    DisableAltBehaviour();
    DisableCtrlBehaviour();
    DisableShiftBehaviour();
    isMouseDown = false;
    // Set directly, because the three calls above leave the mode alone while a stroke is still
    // marked as held.
    drawMode = DrawPoints;
    if (!controller)
        return;
    controller->MouseUp(0, 0, 0, 1);
    // Scripts hear of the release only when a key is really still held: every window opened over the game
    // blurs it, and a release nobody pressed would confuse their key tracking. The lock keys' states are
    // no keys held.
    const bool held = modifierState ? (modifierState() & ui::ModHeldKeys) != 0 : heldHere;
    if (held)
        controller->KeyRelease(0, 0, false, false, false, false);
}

void GameView::OnTick(float dt)
{
    // Placing needs the thumbnail, as PlacementCorner reads its size. Without one the mode ends.
    if (selectMode == SelectPlace && !placeSaveThumb)
        selectMode = SelectNone;
    if (IsPositioningZoom() && controller)
        controller->SetZoomPosition(currentMouse);
    // A moving pointer has already drawn in OnMouseMove. The branch below keeps a resting pointer
    // drawing on each tick while the button is held.
    if (drawnByMove)
        drawnByMove = false;
    else if (selectMode == SelectNone && isMouseDown && controller)
    {
        if (drawMode == DrawPoints)
        {
            controller->DrawPoints(toolIndex, lastPoint, currentPoint, true);
            lastPoint = currentPoint;
        }
        else if (drawMode == DrawFill)
            controller->DrawFill(toolIndex, PointTranslate(currentMouse));
        else if (drawMode == DrawLine && windTool)
        {
            const ui::Point start = PointTranslate(drawPoint1);
            controller->DrawLine(toolIndex, start, altBehaviour ? LineSnapCoords(start, currentMouse) : currentMouse);
        }
    }

    ShowSignHint();
    const int step = int(dt);
    if (introText)
    {
        // Limits the step to between 1 and 5 per tick: with introText at 50, a dt of 0.4 leaves 49
        // and a dt of 8 leaves 45.
        const float d = step < 1 ? 1.0f : (dt < 5 ? dt : 5.0f);
        introText = std::max(0, int(float(introText) - d));
    }
    if (infoTipPresence > 0)
        infoTipPresence = std::max(0, infoTipPresence - std::max(1, step));
    const bool region = selectMode == SelectStamp || selectMode == SelectCopy || selectMode == SelectCut;
    // The fade-in flag lasts one tick, so whoever wants the tip shown must set it again each time.
    // At a dt of 1 the tip gains 2 per tick up to 120 and loses 1 per tick afterwards.
    if (isToolTipFadingIn || region)
    {
        isToolTipFadingIn = false;
        if (toolTipPresence <= 119)
            toolTipPresence = std::min(120, toolTipPresence + std::max(1, int(2 * dt)));
    }
    else if (toolTipPresence > 0)
        toolTipPresence = std::max(0, toolTipPresence - std::max(1, step));
    if (isButtonTipFadingIn)
    {
        isButtonTipFadingIn = false;
        if (buttonTipShow <= 119)
            buttonTipShow = std::min(120, buttonTipShow + std::max(1, int(2 * dt)));
    }
    else if (buttonTipShow > 0)
        buttonTipShow = std::max(0, buttonTipShow - std::max(1, step));
    if (controller)
        controller->Update();
}

void GameView::OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    if (introText > 50)
        introText = 50;
    // The key table comes first and also sees repeats. A key it handles does not reach the
    // modifier code below.
    if (controller && controller->RunKeyBindings(KeyBinding::Press, key, scan, repeat, shift, ctrl, alt))
        return;
    // What is left to the view: the modifier keys, which are modes of its drawing and no row of the key
    // table. A held key's repeats leave them alone.
    if (repeat)
        return;
    if (ui::IsShiftKey(key))
        EnableShiftBehaviour();
    else if (ui::IsCtrlKey(key))
        EnableCtrlBehaviour();
    else if (ui::IsAltKey(key))
        EnableAltBehaviour();
}

void GameView::NudgePlacement(ui::Point move)
{
    if (!controller)
        return;
    // The model's new placement resets the offset: keep the sum of every nudge.
    const ui::Point before = placeSaveOffset;
    const ui::Point moved = controller->TranslateSave(move);
    placeSaveOffset = ui::Point(before.x + moved.x, before.y + moved.y);
}

// Centres the save on the point, shifted by half the offset, then pushes it back inside the field.
// Needs placeSaveThumb to be set. A nonzero round aligns the corner to multiples of 4: centre 101,
// width 20, no offset and round 2 give 93, then 92.
ui::Point GameView::PlacementCorner(ui::Point centre, int round) const
{
    const int w = placeSaveThumb->width, h = placeSaveThumb->height;
    int x = centre.x - (w - placeSaveOffset.x) / 2 + round;
    int y = centre.y - (h - placeSaveOffset.y) / 2 + round;
    if (round)
    {
        x = x / 4 * 4;
        y = y / 4 * 4;
    }
    if (x < 0)
        x = 0;
    if (x + w > FieldWidth - 1)
        x = FieldWidth - w;
    if (y < 0)
        y = 0;
    if (y + h > FieldHeight - 1)
        y = FieldHeight - h;
    return ui::Point(x, y);
}

void GameView::FinishRegion(int releaseY)
{
    if (!controller)
        return;
    // Holding Shift at the release leaves pressure out of the save, copy, cut or stamp.
    const bool pressure = !shiftBehaviour;
    if (selectMode == SelectPlace)
    {
        // A release on the bottom bar places nothing, though OnMouseUp still ends the mode.
        if (releaseY <= WindowBottomBar - 1 && placeSaveThumb)
            controller->PlaceSave(PlacementCorner(selectPoint2, 0), pressure);
        return;
    }
    // Sorts the corners so the drag may go in any direction: (80, 20) to (30, 60) gives low (30,
    // 20) and high (80, 60).
    const ui::Point low(std::min(selectPoint1.x, selectPoint2.x), std::min(selectPoint1.y, selectPoint2.y));
    const ui::Point high(std::max(selectPoint1.x, selectPoint2.x), std::max(selectPoint1.y, selectPoint2.y));
    if (selectMode == SelectCopy)
        controller->CopyRegion(low, high, pressure);
    else if (selectMode == SelectCut)
        controller->CutRegion(low, high, pressure);
    else if (selectMode == SelectStamp)
        controller->StampRegion(low, high, pressure);
}

// Called on every tick, so the hint is renewed for as long as the pointer stays on a link sign.
void GameView::ShowSignHint()
{
    if (!controller)
        return;
    const int sign = controller->GetSignAt(mousePosition.x, mousePosition.y);
    if (sign == -1)
        return;
    const String text = controller->GetSignText(sign);
    char32_t kind = 0;
    const int bar = Sign::ParseLinkSyntax(text, &kind);
    // Also protects the subtraction below, which would wrap to a huge length for a bar under 3.
    // With bar at 7, four characters from index 3 are taken.
    if (!bar || bar < 3)
        return;
    const String target = text.substr(3, size_t(bar - 3));
    String hint;
    if (kind == U's')
        hint = String("Search for ") + target;
    else if (kind == U't')
        hint = String("Open forum thread ") + target + String(" in browser");
    else if (kind == U'c')
        hint = String("Go to save ID:") + target;
    else
        return;
    ShowHint(ui::Point(0, Graphics::Height), hint);
}

void GameView::ClearSelection()
{
    selectPoint1 = selectPoint2 = ui::Point(-1, -1);
    selectMode = SelectNone;
}

// Gives both points a real position at once, so a click without any prior movement can place the
// save. The select mode itself is not set here.
void GameView::StartPlacingAtCursor()
{
    isMouseDown = false;
    selectPoint1 = selectPoint2 = mousePosition;
}

void GameView::OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    // Repeats are dropped before the key table, whereas OnKeyPress lets the table see them.
    if (repeat)
        return;
    if (controller && controller->RunKeyBindings(KeyBinding::Release, key, scan, repeat, shift, ctrl, alt))
        return;
    // The modifier keys' drawing modes are the view's own, as on the press.
    if (ui::IsCtrlKey(key))
        DisableCtrlBehaviour();
    else if (ui::IsShiftKey(key))
        DisableShiftBehaviour();
    else if (ui::IsAltKey(key))
        DisableAltBehaviour();
}
