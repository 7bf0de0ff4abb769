// The view's mouse and key handling: which slot a press uses, the four drawing modes, the freehand
// stroke held between frames, region selections, the zoom window and the key table.
#include <algorithm>
#include <cstdint>

#include <json/json.h>

#include "client/Client.h"
#include "save/SaveFile.h"
#include "core/Matrix2.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "game/tools/Tool.h"
#include "rendering/Renderer.h"
#include "graphics/Graphics.h"
#include "records/Sign.h"
#include "sim/Snapshot.h"
#include "ui/Engine.h"
#include "ui/Button.h"
#include "ui/InformationMessage.h"

namespace
{
constexpr int KeyTab = 9;
constexpr int KeyEscape = 27;
constexpr int KeyDelete = 127;
constexpr int KeyInsert = 0x40000049;
constexpr int KeyF1 = 0x4000003A;
constexpr int KeyF2 = 0x4000003B;
constexpr int KeyF3 = 0x4000003C;
constexpr int KeyF5 = 0x4000003E;
constexpr int KeyRight = 0x4000004F;
constexpr int KeyLeft = 0x40000050;
constexpr int KeyDown = 0x40000051;
constexpr int KeyUp = 0x40000052;
constexpr int KeyLCtrl = 0x400000E0;
constexpr int KeyLShift = 0x400000E1;
constexpr int KeyLAlt = 0x400000E2;
constexpr int KeyRCtrl = 0x400000E4;
constexpr int KeyRShift = 0x400000E5;
constexpr int KeyRAlt = 0x400000E6;
constexpr int ScanGrave = 53;

bool OutsideField(int x, int y)
{
    return x < 0 || y < 0 || x >= GameView::FieldWidth || y >= GameView::FieldHeight;
}

}

ui::Point GameView::PointTranslate(ui::Point point) const
{
    if (controller)
        return controller->PointTranslate(point);
    return ui::Point(std::clamp(point.x, 0, FieldWidth - 1), std::clamp(point.y, 0, FieldHeight - 1));
}

ui::Point GameView::LineSnapCoords(ui::Point point1, ui::Point point2)
{
    const int dx = point2.x - point1.x, dy = point2.y - point1.y;
    if (std::abs(dy) < std::abs(dx / 2))
        return ui::Point(point2.x, point1.y);
    if (std::abs(dx) < std::abs(dy / 2))
        return ui::Point(point1.x, point2.y);
    return RectSnapCoords(point1, point2);
}

ui::Point GameView::RectSnapCoords(ui::Point point1, ui::Point point2)
{
    const int dx = point2.x - point1.x, dy = point2.y - point1.y;
    if (int64_t(dx) * dy <= 0)
        return ui::Point(point1.x + (dx - dy) / 2, point1.y + (dy - dx) / 2);
    const int t = (dx + dy) / 2;
    return ui::Point(point1.x + t, point1.y + t);
}

void GameView::UpdateToolStrength()
{
    if (!controller)
        return;
    if (shiftBehaviour)
        controller->SetToolStrength(10.0f);
    else if (ctrlBehaviour)
        controller->SetToolStrength(0.1f);
    else
        controller->SetToolStrength(1.0f);
}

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
    if (!isMouseDown || selectMode != SelectNone)
        UpdateDrawMode();
    UpdateToolStrength();
}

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
    isMouseDown = false;
    selectPoint1 = selectPoint2 = ui::Point(-1, -1);
    const char *texts[] = {
        "",
        "Click-and-drag to specify an area to create a stamp (right click = cancel)",
        "Click-and-drag to specify an area to copy (right click = cancel)",
        "Click-and-drag to specify an area to copy then cut (right click = cancel)",
    };
    toolTip = String(U"\x0F\xEF\xEF\x10") + String(texts[mode]);
    toolTipPresence = 120;
}

void GameView::ToggleZoomOn()
{
    isMouseDown = false;
    zoomCursorFixed = false;
    if (controller)
        controller->SetZoomEnabled(true);
}

void GameView::HistorySnapshot()
{
    if (historySnapshot)
        return historySnapshot();
    if (!model)
        return;
    ownUndo.push_back(model->GetSimulation()->TakeSnapshot());
    while (ownUndo.size() > std::max(1u, model->GetUndoHistoryLimit()))
        ownUndo.pop_front();
    ownRedo.reset();
}

void GameView::HistoryRestore()
{
    if (historyRestore)
        return historyRestore();
    if (!model || ownUndo.empty())
        return;
    Simulation *sim = model->GetSimulation();
    ownRedo = sim->TakeSnapshot();
    sim->RestoreSnapshot(*ownUndo.back());
    ownUndo.pop_back();
}

void GameView::HistoryForward()
{
    if (historyForward)
        return historyForward();
    if (!model || !ownRedo)
        return;
    Simulation *sim = model->GetSimulation();
    ownUndo.push_back(sim->TakeSnapshot());
    sim->RestoreSnapshot(*ownRedo);
    ownRedo.reset();
}

// Raw events: the controller (and through it the scripts) first.

void GameView::DispatchMouseMove(int x, int y, int dx, int dy)
{
    currentMouse = ui::Point(x, y);
    if (controller && !controller->MouseMove(x, y, dx, dy))
        return;
    ui::Window::DispatchMouseMove(x, y, dx, dy);
}

void GameView::DispatchMouseDown(int x, int y, int button)
{
    DeleteRetired();
    if (introText > 50)
        introText = 50;
    if (controller && !controller->MouseDown(x, y, button))
        return;
    ui::Window::DispatchMouseDown(x, y, button);
}

void GameView::DispatchMouseUp(int x, int y, int button)
{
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
    ui::Window::DispatchDraw();
    if (controller)
        controller->Tick();
}

// The window's own handlers, reached after the components.

void GameView::OnMouseDown(int x, int y, int button)
{
    currentMouse = ui::Point(x, y);
    if (altBehaviour && !shiftBehaviour && !ctrlBehaviour)
    {
        if (IsPositioningZoom())
            return;
        if (selectMode != SelectNone)
        {
            isMouseDown = true;
            return;
        }
        if (OutsideField(x, y))
            return;
        toolIndex = 2;
    }
    else
    {
        if (IsPositioningZoom())
            return;
        if (selectMode != SelectNone)
        {
            isMouseDown = true;
            if (button == 1 && selectPoint1.x == -1)
                selectPoint1 = selectPoint2 = PointTranslate(currentMouse);
            return;
        }
        if (OutsideField(x, y))
            return;
        if (button == 1)
            toolIndex = 0;
        else if (button == 3)
            toolIndex = 1;
        else if (button == 2)
            toolIndex = 2;
    }
    if (controller)
        controller->SetLastTool(controller->GetActiveTool(toolIndex));
    UpdateDrawMode();
    isMouseDown = true;
    HistorySnapshot();
    const ui::Point point = PointTranslate(currentMouse);
    switch (drawMode)
    {
    case DrawLine:
    case DrawRect:
        drawPoint1 = point;
        break;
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
        if (selectMode == SelectPlace)
            selectPoint1 = mousePosition;
        if (selectPoint1.x != -1)
            selectPoint2 = mousePosition;
    }
    else if (isMouseDown)
    {
        if (inZoom == mouseInZoom)
        {
            if (drawMode == DrawPoints)
            {
                currentPoint = mousePosition;
                if (controller)
                    controller->DrawPoints(toolIndex, lastPoint, currentPoint, true);
                lastPoint = currentPoint;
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
    mouseInZoom = inZoom;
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
            if (button == 1 && selectPoint1.x != -1 && selectPoint1.y != -1 && selectPoint2.x != -1 &&
                selectPoint2.y != -1)
                FinishRegion(y);
            selectMode = SelectNone;
            return;
        }
        const ui::Point point = PointTranslate(ui::Point(x, y));
        if (drawMode == DrawLine || drawMode == DrawRect)
            drawPoint2 = point;
        if (controller)
            FinishDrawing(point);
    }
    if (!isMouseDown && button != 1 && selectMode != SelectNone)
        selectMode = SelectNone;
    UpdateDrawMode();
}

void GameView::OnMouseWheel(int, int, int delta)
{
    if (!delta || selectMode != SelectNone)
        return;
    if (!controller)
        return;
    if (IsPositioningZoom())
        controller->AdjustZoomSize(delta, false);
    else
        controller->AdjustBrushSize(delta, false, shiftBehaviour, ctrlBehaviour);
}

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
    drawMode = DrawPoints;
    if (!controller)
        return;
    controller->MouseUp(0, 0, 0, 1);
    // Scripts hear of the release only when a key is really still held: every window opened over the game
    // blurs it, and a release nobody pressed would confuse their key tracking. The lock keys' states are
    // no keys held.
    const bool held = modifierState ? (modifierState() & HeldModifierKeys) != 0 : heldHere;
    if (held)
        controller->KeyRelease(0, 0, false, false, false, false);
}

void GameView::OnTick(float dt)
{
    if (selectMode == SelectPlace && !placeSaveThumb)
        selectMode = SelectNone;
    if (IsPositioningZoom() && controller)
        controller->SetZoomPosition(currentMouse);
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
        const float d = step < 1 ? 1.0f : (dt < 5 ? dt : 5.0f);
        introText = std::max(0, int(float(introText) - d));
    }
    if (infoTipPresence > 0)
        infoTipPresence = std::max(0, infoTipPresence - std::max(1, step));
    const bool region = selectMode == SelectStamp || selectMode == SelectCopy || selectMode == SelectCut;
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
    if (selectMode == SelectPlace && PlacementKey(key, repeat, shift, ctrl))
        return;
    if (repeat)
        return;
    if (scan == ScanGrave)
    {
        if (controller)
            controller->ShowConsole();
        return;
    }
    switch (key)
    {
    case KeyTab:
        if (controller)
            controller->ChangeBrush();
        break;
    case KeyEscape:
    case 'q':
        ui::Engine::Instance().ConfirmExit();
        break;
    case ' ':
        if (controller)
            controller->TogglePaused();
        break;
    case ';':
        if (controller)
            controller->SetReplaceModeFlags(controller->GetReplaceModeFlags() ^ (ctrl ? 2 : 1));
        break;
    case KeyInsert:
        if (controller)
            controller->SetReplaceModeFlags(controller->GetReplaceModeFlags() ^ 1);
        break;
    case KeyDelete:
        if (controller)
            controller->SetReplaceModeFlags(controller->GetReplaceModeFlags() ^ 2);
        break;
    case '[':
    case ']':
    {
        const int delta = key == '[' ? -1 : 1;
        if (!controller)
            break;
        if (IsPositioningZoom())
            controller->AdjustZoomSize(delta, !alt);
        else
            controller->AdjustBrushSize(delta, !alt, shiftBehaviour, ctrlBehaviour);
        break;
    }
    case 'b':
        if (ctrl)
        {
            if (controller)
                controller->ToggleDecoration();
        }
        else if (controller && model)
        {
            if (colourPickerButton->GetParentWindow() == this)
                controller->SetActiveMenu(lastMenu);
            else
            {
                controller->SetDecoration(true);
                controller->SetPaused(true);
                controller->SetActiveMenu(GameModel::DecorationMenu);
            }
        }
        break;
    case 'c':
        if (ctrl)
            EnterRegionMode(SelectCopy);
        break;
    case 'x':
        if (ctrl)
            EnterRegionMode(SelectCut);
        break;
    case '=':
        if (controller)
        {
            if (ctrl)
                controller->ResetSpark();
            else
                controller->ResetAir();
        }
        break;
    case 'a':
        if (ctrl && model && model->GetUser().ID &&
            (model->GetUser().Elevation == ElevationAdmin || model->GetUser().Elevation == ElevationModerator))
        {
            Client &source = client ? *client : Client::Instance();
            const ByteString authors = source.GetAuthorInfo().toStyledString();
            new InformationMessage(String("Save authorship info"), authors.FromUtf8(), true);
        }
        break;
    case 'e':
        if (controller)
            controller->OpenElementSearch();
        break;
    case 'f':
        if (!ctrl)
        {
            if (controller)
                controller->FrameStep();
        }
        else if (ren && model)
        {
            Tool *active = model->GetActiveTool(0);
            const int found = active && active->GetIdentifier().find("_PT_") != ByteString::npos ? active->id % 256 : 0;
            ren->SearchedElement = found && ren->SearchedElement != found ? found : 0;
        }
        break;
    case 'g':
        if (ctrl)
        {
            if (controller)
                controller->ToggleGravityGrid();
            break;
        }
        if (controller)
            controller->AdjustGridSize(shift ? -1 : 1);
        return;
    case 'i':
        if (controller)
        {
            if (ctrl)
                controller->Install();
            else
                controller->InvertAirSim();
        }
        break;
    case 'k':
        selectPoint1 = selectPoint2 = ui::Point(-1, -1);
        selectMode = SelectNone;
        if (controller)
            controller->OpenStamps();
        break;
    case 'l':
        LoadLastStamp();
        break;
    case 'r':
        if (ctrl && controller)
            controller->ReloadSave();
        break;
    case KeyF5:
        if (controller)
            controller->ReloadSave();
        break;
    case 'v':
        if (ctrl && controller && controller->LoadClipboard())
        {
            isMouseDown = false;
            selectPoint1 = selectPoint2 = mousePosition;
        }
        break;
    case 'h':
        if (!ctrl)
        {
            showHud = !showHud;
            break;
        }
        [[fallthrough]];
    case KeyF1:
        introText = introText ? 0 : 8047;
        break;
    case 'm':
        if (controller)
            controller->ToggleBrokenState();
        break;
    case 'n':
        if (controller)
            controller->ToggleNewtonianGravity();
        break;
    case 'p':
    case KeyF2:
        if (ctrl)
        {
            if (controller)
                controller->SetActiveToolByIdentifier(shift ? 1 : 0, "DEFAULT_UI_PROPERTY");
        }
        else
            RequestScreenshot();
        break;
    case 'u':
        if (controller)
            controller->ToggleAHeat();
        break;
    case 'y':
        if (ctrl)
        {
            HistoryForward();
            return;
        }
        if (controller)
            controller->SwitchAir();
        break;
    case 'z':
        if (selectMode != SelectNone && isMouseDown)
            break;
        if (!ctrl || isMouseDown)
            ToggleZoomOn();
        else
        {
            if (shift)
                HistoryForward();
            else
                HistoryRestore();
            return;
        }
        break;
    case KeyF3:
        SetDebugHUD(!showDebug);
        break;
    case KeyLShift:
    case KeyRShift:
        EnableShiftBehaviour();
        break;
    case KeyLCtrl:
    case KeyRCtrl:
        EnableCtrlBehaviour();
        break;
    case KeyLAlt:
    case KeyRAlt:
        EnableAltBehaviour();
        break;
    default:
        break;
    }
    if (key >= '0' && key <= '9' && controller)
        controller->LoadRenderPreset(key == '1' && shift && showDebug ? 10 : key - '0');
}

bool GameView::PlacementKey(int key, bool repeat, bool shift, bool ctrl)
{
    if (!controller)
        return false;
    auto nudge = [this](ui::Point move) {
        // The model's new placement resets the offset: keep the sum of every nudge.
        const ui::Point before = placeSaveOffset;
        const ui::Point moved = controller->TranslateSave(move);
        placeSaveOffset = ui::Point(before.x + moved.x, before.y + moved.y);
    };
    switch (key)
    {
    case 'r':
        if (repeat)
            return true;
        if (ctrl && shift)
            controller->TransformSave(Matrix2(1, 0, 0, -1));
        else if (shift)
            controller->TransformSave(Matrix2(-1, 0, 0, 1));
        else
            controller->TransformSave(Matrix2(0, 1, -1, 0));
        return true;
    case KeyRight:
        nudge(ui::Point(1, 0));
        return true;
    case KeyLeft:
        nudge(ui::Point(-1, 0));
        return true;
    case KeyDown:
        nudge(ui::Point(0, 1));
        return true;
    case KeyUp:
        nudge(ui::Point(0, -1));
        return true;
    default:
        return false;
    }
}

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
    const bool pressure = !shiftBehaviour;
    if (selectMode == SelectPlace)
    {
        if (releaseY <= WindowBottomBar - 1 && placeSaveThumb)
            controller->PlaceSave(PlacementCorner(selectPoint2, 0), pressure);
        return;
    }
    const ui::Point low(std::min(selectPoint1.x, selectPoint2.x), std::min(selectPoint1.y, selectPoint2.y));
    const ui::Point high(std::max(selectPoint1.x, selectPoint2.x), std::max(selectPoint1.y, selectPoint2.y));
    if (selectMode == SelectCopy)
        controller->CopyRegion(low, high, pressure);
    else if (selectMode == SelectCut)
        controller->CutRegion(low, high, pressure);
    else if (selectMode == SelectStamp)
        controller->StampRegion(low, high, pressure);
}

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

void GameView::LoadLastStamp()
{
    Client &source = client ? *client : Client::Instance();
    const std::vector<ByteString> stamps = source.GetStamps(0, 1);
    std::unique_ptr<SaveFile> stamp(stamps.empty() ? nullptr : source.GetStamp(stamps[0]));
    if (!stamp || !stamp->GetGameSave())
    {
        selectPoint1 = selectPoint2 = ui::Point(-1, -1);
        selectMode = SelectNone;
        if (controller)
            controller->OpenStamps();
        return;
    }
    if (controller)
        controller->LoadStamp(stamp->GetGameSave());
    isMouseDown = false;
    selectPoint1 = selectPoint2 = mousePosition;
}

void GameView::OnKeyRelease(int key, int, bool repeat, bool, bool, bool alt)
{
    if (repeat)
        return;
    switch (key)
    {
    case 'z':
        if (IsPositioningZoom() && !alt && controller)
            controller->SetZoomEnabled(false);
        break;
    case KeyLCtrl:
    case KeyRCtrl:
        DisableCtrlBehaviour();
        break;
    case KeyLShift:
    case KeyRShift:
        DisableShiftBehaviour();
        break;
    case KeyLAlt:
    case KeyRAlt:
        DisableAltBehaviour();
        break;
    default:
        break;
    }
}
