// The game screen's key table: every key the screen answers, pressed or let go, is a row here, and its
// stage says where the row runs (KeyBinding::Stage). A press first meets the PressSeenFirst rows in
// GameController::KeyPress, where every matching row runs and the key goes on (the stick figures'
// controls, and S, W and D's own actions); then the Press rows in GameView::OnKeyPress, tried in order
// with the first match taking the key, so a row with a condition must come before the plainer row of
// the same key that it refines. Releases go the same way through ReleaseSeenFirst and Release. Key
// repeats run only the rows marked for them. The script hook sees every event before any stage and
// its answer gates them all. Only the modifier keys are left to the view: they are modes of its drawing.
#include <array>
#include <memory>
#include <vector>

#include <json/json.h>

#include "client/Client.h"
#include "core/Matrix2.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/tools/Tool.h"
#include "game/view/GameView.h"
#include "records/ElementIds.h"
#include "rendering/Renderer.h"
#include "save/SaveFile.h"
#include "sim/Simulation.h"
#include "ui/Button.h"
#include "ui/Engine.h"
#include "ui/InformationMessage.h"
#include "ui/Keys.h"

namespace
{
using B = KeyBinding;

// The introduction text's counter when F1 or Ctrl+H bring it back: long enough to be read through.
constexpr int IntroTextShown = 8047;

// The conditions and actions that rows share, in a namespace of their own: in the table, the
// controller's members would hide names of the same spelling.
namespace binding
{
bool Placing(const KeyEvent &k)
{
    return k.view.GetSelectMode() == GameView::SelectPlace;
}

template <int M11, int M12, int M21, int M22>
void TransformPlacement(const KeyEvent &k)
{
    k.controller.TransformSave(Matrix2(M11, M12, M21, M22));
}

template <int X, int Y>
void NudgePlacement(const KeyEvent &k)
{
    k.view.NudgePlacement(ui::Point(X, Y));
}

bool NotSelecting(const KeyEvent &k)
{
    return !k.view.IsSelecting();
}

// The stick figures' command bits: 1 left, 2 right, 4 up, 8 down.
template <Stickman Simulation::*Figure, int Bit>
void Command(const KeyEvent &k)
{
    (k.controller.GetModel()->GetSimulation()->*Figure).command |= Bit;
}

// Letting go of up or down clears its bit, of left or right both, keeping the command as it was before
// in lastCommand.
template <Stickman Simulation::*Figure, int Keep>
void EndCommand(const KeyEvent &k)
{
    (k.controller.GetModel()->GetSimulation()->*Figure).command &= Keep;
}

template <Stickman Simulation::*Figure>
void EndWalk(const KeyEvent &k)
{
    Stickman &figure = k.controller.GetModel()->GetSimulation()->*Figure;
    figure.lastCommand = figure.command;
    figure.command &= 0x0C;
}

// S, W and D steer the second stick figure; only without one on the field, or with Ctrl, are they
// also keys of their own.
bool SecondFigureLeavesKey(const KeyEvent &k)
{
    return !k.controller.GetModel()->GetSimulation()->elementCount[PT_STKM2] || k.ctrl;
}

bool NoButtonHeld(const KeyEvent &k)
{
    return !k.view.IsMouseDown();
}

void ToggleReplaceMode(const KeyEvent &k)
{
    k.controller.SetReplaceModeFlags(k.controller.GetReplaceModeFlags() ^ 1);
}

void ToggleSpecificDelete(const KeyEvent &k)
{
    k.controller.SetReplaceModeFlags(k.controller.GetReplaceModeFlags() ^ 2);
}

void ConfirmExit(const KeyEvent &)
{
    ui::Engine::Instance().ConfirmExit();
}

void ToggleIntroText(const KeyEvent &k)
{
    k.view.SetIntroText(k.view.GetIntroText() ? 0 : IntroTextShown);
}

// D (when the second stick figure leaves it the key) and F3.
void ToggleDebugHud(const KeyEvent &k)
{
    k.view.SetDebugHUD(!k.view.GetDebugHUD());
}

void Screenshot(const KeyEvent &k)
{
    k.view.RequestScreenshot();
}

// With Shift the property tool goes to the right button.
void PropertyTool(const KeyEvent &k)
{
    k.controller.SetActiveToolByIdentifier(k.shift ? 1 : 0, "DEFAULT_UI_PROPERTY");
}

void ReloadSave(const KeyEvent &k)
{
    k.controller.ReloadSave();
}

void RenderPreset(const KeyEvent &k)
{
    k.controller.LoadRenderPreset(k.key - '0');
}

bool SeesAuthorship(const KeyEvent &k)
{
    const GameModel *model = k.controller.GetModel();
    return model && model->GetUser().ID &&
           (model->GetUser().Elevation == ElevationAdmin || model->GetUser().Elevation == ElevationModerator);
}

// Ctrl+F marks every particle of the left tool's element, or stops marking when it already does (or the
// tool is no element).
void FindElement(const KeyEvent &k)
{
    GameModel *model = k.controller.GetModel();
    Renderer *ren = model->GetRenderer();
    Tool *active = model->GetActiveTool(0);
    const int found = active && active->GetIdentifier().find("_PT_") != ByteString::npos ? active->id % 256 : 0;
    ren->SearchedElement = found && ren->SearchedElement != found ? found : 0;
}

// B opens the decoration menu, with decorations on and the simulation paused; again, it goes back to
// the menu open before.
void DecorationMenu(const KeyEvent &k)
{
    if (k.view.GetColourPickerButton()->GetParentWindow() == &k.view)
        k.controller.SetActiveMenu(k.view.GetLastMenu());
    else
    {
        k.controller.SetDecoration(true);
        k.controller.SetPaused(true);
        k.controller.SetActiveMenu(GameModel::DecorationMenu);
    }
}

// The newest stamp becomes the placement save; without one the stamp browser opens.
void LoadLastStamp(const KeyEvent &k, Client &client)
{
    const std::vector<ByteString> stamps = client.GetStamps(0, 1);
    std::unique_ptr<SaveFile> stamp(stamps.empty() ? nullptr : client.GetStamp(stamps[0]));
    if (!stamp || !stamp->GetGameSave())
    {
        k.view.ClearSelection();
        k.controller.OpenStamps();
        return;
    }
    k.controller.LoadStamp(stamp->GetGameSave());
    k.view.StartPlacingAtCursor();
}
}
}

std::span<const KeyBinding> GameController::KeyBindings(KeyBinding::Stage stage)
{
    using binding::Command;
    using binding::EndCommand;
    using binding::EndWalk;
    constexpr auto First = B::PressSeenFirst;
    static const KeyBinding table[] = {
        // Seen first and passed on, never on a repeat. The arrows steer the first stick figure, except
        // while the view is selecting (while placing, they nudge the save below); W, A, S and D the
        // second.
        { ui::KeyRight, B::Any, binding::NotSelecting, Command<&Simulation::player, 0x02>, B::KeyCode, First },
        { ui::KeyLeft, B::Any, binding::NotSelecting, Command<&Simulation::player, 0x01>, B::KeyCode, First },
        { ui::KeyDown, B::Any, binding::NotSelecting, Command<&Simulation::player, 0x08>, B::KeyCode, First },
        { ui::KeyUp, B::Any, binding::NotSelecting, Command<&Simulation::player, 0x04>, B::KeyCode, First },
        { 'd', B::Any, nullptr, Command<&Simulation::player2, 0x02>, B::KeyCode, First },
        { 'a', B::Any, nullptr, Command<&Simulation::player2, 0x01>, B::KeyCode, First },
        { 's', B::Any, nullptr, Command<&Simulation::player2, 0x08>, B::KeyCode, First },
        { 'w', B::Any, nullptr, Command<&Simulation::player2, 0x04>, B::KeyCode, First },
        { 's', B::Any, binding::SecondFigureLeavesKey, [](const KeyEvent &k) { k.view.BeginStampSelection(); },
          B::KeyCode, First },
        { 'w', B::Any, binding::SecondFigureLeavesKey, [](const KeyEvent &k) { k.controller.SwitchGravity(); },
          B::KeyCode, First },
        { 'd', B::Any, binding::SecondFigureLeavesKey, binding::ToggleDebugHud, B::KeyCode, First },

        // While a save is being placed: R turns or flips it once per press, the arrows nudge it on
        // every repeat.
        // R turns it a quarter, Shift+R flips it left to right, Ctrl+Shift+R upside down.
        { 'r', B::Ctrl | B::Shift, binding::Placing, binding::TransformPlacement<1, 0, 0, -1> },
        { 'r', B::Shift | B::NoCtrl, binding::Placing, binding::TransformPlacement<-1, 0, 0, 1> },
        { 'r', B::NoShift, binding::Placing, binding::TransformPlacement<0, 1, -1, 0> },
        { ui::KeyRight, B::Any, binding::Placing, binding::NudgePlacement<1, 0>, B::KeyCodeOrRepeat },
        { ui::KeyLeft, B::Any, binding::Placing, binding::NudgePlacement<-1, 0>, B::KeyCodeOrRepeat },
        { ui::KeyDown, B::Any, binding::Placing, binding::NudgePlacement<0, 1>, B::KeyCodeOrRepeat },
        { ui::KeyUp, B::Any, binding::Placing, binding::NudgePlacement<0, -1>, B::KeyCodeOrRepeat },

        // The key left of 1 wherever it is on the keyboard's layout.
        { ui::ScanGrave, B::Any, nullptr, [](const KeyEvent &k) { k.controller.ShowConsole(); }, B::ScanCode },

        { ui::KeyTab, B::Any, nullptr, [](const KeyEvent &k) { k.controller.ChangeBrush(); } },
        { ui::KeyEscape, B::Any, nullptr, binding::ConfirmExit },
        { 'q', B::Any, nullptr, binding::ConfirmExit },
        { ' ', B::Any, nullptr, [](const KeyEvent &k) { k.controller.TogglePaused(); } },
        { ';', B::NoCtrl, nullptr, binding::ToggleReplaceMode },
        { ';', B::Ctrl, nullptr, binding::ToggleSpecificDelete },
        { ui::KeyInsert, B::Any, nullptr, binding::ToggleReplaceMode },
        { ui::KeyDelete, B::Any, nullptr, binding::ToggleSpecificDelete },
        { '=', B::NoCtrl, nullptr, [](const KeyEvent &k) { k.controller.ResetAir(); } },
        { '=', B::Ctrl, nullptr, [](const KeyEvent &k) { k.controller.ResetSpark(); } },
        // The brush, or the zoom window while it follows the cursor; Alt steps by one instead of by a
        // part of the size.
        { '[', B::Any, nullptr, [](const KeyEvent &k) { k.view.AdjustCursorSize(-1, !k.alt); } },
        { ']', B::Any, nullptr, [](const KeyEvent &k) { k.view.AdjustCursorSize(1, !k.alt); } },
        { 'a', B::Ctrl, binding::SeesAuthorship,
          [](const KeyEvent &k) {
              const ByteString authors = k.controller.client.GetAuthorInfo().toStyledString();
              InformationMessage::Show(String("Save authorship info"), authors.FromUtf8(), true);
          } },
        { 'b', B::Ctrl, nullptr, [](const KeyEvent &k) { k.controller.ToggleDecoration(); } },
        { 'b', B::NoCtrl, nullptr, binding::DecorationMenu },
        { 'c', B::Ctrl, nullptr, [](const KeyEvent &k) { k.view.EnterRegionMode(GameView::SelectCopy); } },
        { 'x', B::Ctrl, nullptr, [](const KeyEvent &k) { k.view.EnterRegionMode(GameView::SelectCut); } },
        { 'e', B::Any, nullptr, [](const KeyEvent &k) { k.controller.OpenElementSearch(); } },
        { 'f', B::NoCtrl, nullptr, [](const KeyEvent &k) { k.controller.FrameStep(); } },
        { 'f', B::Ctrl, nullptr, binding::FindElement },
        { 'g', B::NoCtrl | B::NoShift, nullptr, [](const KeyEvent &k) { k.controller.AdjustGridSize(1); } },
        { 'g', B::NoCtrl | B::Shift, nullptr, [](const KeyEvent &k) { k.controller.AdjustGridSize(-1); } },
        { 'g', B::Ctrl, nullptr, [](const KeyEvent &k) { k.controller.ToggleGravityGrid(); } },
        { 'h', B::NoCtrl, nullptr, [](const KeyEvent &k) { k.view.SetHudEnable(!k.view.GetHudEnable()); } },
        { 'h', B::Ctrl, nullptr, binding::ToggleIntroText },
        { ui::KeyF1, B::Any, nullptr, binding::ToggleIntroText },
        { 'i', B::NoCtrl, nullptr, [](const KeyEvent &k) { k.controller.InvertAirSim(); } },
        { 'i', B::Ctrl, nullptr, [](const KeyEvent &k) { k.controller.Install(); } },
        { 'k', B::Any, nullptr,
          [](const KeyEvent &k) {
              k.view.ClearSelection();
              k.controller.OpenStamps();
          } },
        { 'l', B::Any, nullptr, [](const KeyEvent &k) { binding::LoadLastStamp(k, k.controller.client); } },
        { 'm', B::Any, nullptr, [](const KeyEvent &k) { k.controller.ToggleBrokenState(); } },
        { 'n', B::Any, nullptr, [](const KeyEvent &k) { k.controller.ToggleNewtonianGravity(); } },
        { 'p', B::NoCtrl, nullptr, binding::Screenshot },
        { 'p', B::Ctrl, nullptr, binding::PropertyTool },
        { ui::KeyF2, B::NoCtrl, nullptr, binding::Screenshot },
        { ui::KeyF2, B::Ctrl, nullptr, binding::PropertyTool },
        { 'r', B::Ctrl, nullptr, binding::ReloadSave },
        { ui::KeyF5, B::Any, nullptr, binding::ReloadSave },
        { 'u', B::Any, nullptr, [](const KeyEvent &k) { k.controller.ToggleAHeat(); } },
        { 'v', B::Ctrl, nullptr,
          [](const KeyEvent &k) {
              if (k.controller.LoadClipboard())
                  k.view.StartPlacingAtCursor();
          } },
        { 'y', B::NoCtrl, nullptr, [](const KeyEvent &k) { k.controller.SwitchAir(); } },
        { 'y', B::Ctrl, nullptr, [](const KeyEvent &k) { k.controller.HistoryForward(); } },
        // Ctrl+Z undoes and Ctrl+Shift+Z redoes, but not in the middle of a press: then Z, like Z
        // without Ctrl, shows the zoom window, except during a region selection.
        { 'z', B::Ctrl | B::Shift, binding::NoButtonHeld, [](const KeyEvent &k) { k.controller.HistoryForward(); } },
        { 'z', B::Ctrl | B::NoShift, binding::NoButtonHeld, [](const KeyEvent &k) { k.controller.HistoryRestore(); } },
        { 'z', B::Any, [](const KeyEvent &k) { return !(k.view.IsSelecting() && k.view.IsMouseDown()); },
          [](const KeyEvent &k) { k.view.ToggleZoomOn(); } },
        { ui::KeyF3, B::Any, nullptr, binding::ToggleDebugHud },

        // Shift+1 with the debug HUD shown loads the eleventh render preset.
        { '1', B::Shift, [](const KeyEvent &k) { return k.view.GetDebugHUD(); },
          [](const KeyEvent &k) { k.controller.LoadRenderPreset(10); } },
        { '0', B::Any, nullptr, binding::RenderPreset },
        { '1', B::Any, nullptr, binding::RenderPreset },
        { '2', B::Any, nullptr, binding::RenderPreset },
        { '3', B::Any, nullptr, binding::RenderPreset },
        { '4', B::Any, nullptr, binding::RenderPreset },
        { '5', B::Any, nullptr, binding::RenderPreset },
        { '6', B::Any, nullptr, binding::RenderPreset },
        { '7', B::Any, nullptr, binding::RenderPreset },
        { '8', B::Any, nullptr, binding::RenderPreset },
        { '9', B::Any, nullptr, binding::RenderPreset },

        // Releases. Letting go of a stick figure's key ends its command.
        { ui::KeyRight, B::Any, nullptr, EndWalk<&Simulation::player>, B::KeyCode, B::ReleaseSeenFirst },
        { ui::KeyLeft, B::Any, nullptr, EndWalk<&Simulation::player>, B::KeyCode, B::ReleaseSeenFirst },
        { ui::KeyUp, B::Any, nullptr, EndCommand<&Simulation::player, 0x0B>, B::KeyCode, B::ReleaseSeenFirst },
        { ui::KeyDown, B::Any, nullptr, EndCommand<&Simulation::player, 0x07>, B::KeyCode, B::ReleaseSeenFirst },
        { 'd', B::Any, nullptr, EndWalk<&Simulation::player2>, B::KeyCode, B::ReleaseSeenFirst },
        { 'a', B::Any, nullptr, EndWalk<&Simulation::player2>, B::KeyCode, B::ReleaseSeenFirst },
        { 'w', B::Any, nullptr, EndCommand<&Simulation::player2, 0x0B>, B::KeyCode, B::ReleaseSeenFirst },
        { 's', B::Any, nullptr, EndCommand<&Simulation::player2, 0x07>, B::KeyCode, B::ReleaseSeenFirst },
        // Z's press turned the zoom window on: letting go ends the hold, unless Alt keeps it.
        { 'z', B::Any, [](const KeyEvent &k) { return k.view.IsPositioningZoom() && !k.alt; },
          [](const KeyEvent &k) { k.controller.SetZoomEnabled(false); }, B::KeyCode, B::Release },
    };
    // Each stage's rows in the table's order, picked out once.
    static const auto stages = [] {
        std::array<std::vector<KeyBinding>, KeyBinding::Stages> rows;
        for (const KeyBinding &row : table)
            rows[row.stage].push_back(row);
        return rows;
    }();
    return stages[stage];
}

bool GameController::RunKeyBindings(KeyBinding::Stage stage, int key, int scan, bool repeat, bool shift, bool ctrl,
                                    bool alt)
{
    const KeyEvent event { *this, *gameView, key, scan, repeat, shift, ctrl, alt };
    bool ran = false;
    for (const KeyBinding &binding : KeyBindings(stage))
        if (binding.Matches(event))
        {
            binding.action(event);
            ran = true;
            if (!KeyBinding::PassesOn(stage))
                break;
        }
    return ran;
}
