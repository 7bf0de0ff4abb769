// The controller's editing commands: the tools with the brush, the brush size, the clipboard, stamps,
// placing a save and the undo history. The state they work on lives in the model and the simulation.
#include <algorithm>
#include <ctime>
#include <memory>

#include <json/json.h>

#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "core/Matrix2.h"
#include "core/Vector2.h"
#include "game/brushes/Brush.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/controller/GameScreens.h"
#include "game/model/Menu.h"
#include "game/tools/PropertyTool.h"
#include "game/tools/Tool.h"
#include "rendering/Renderer.h"
#include "sim/Air.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "sim/SimulationConfig.h"
#include "sim/Snapshot.h"
#include "ui/ErrorMessage.h"

namespace
{
// Upper limit for each brush axis, shared by stepping and direct setting; the lower limit is 0 in
// both.
constexpr int MaxBrushRadius = 200;

// The preference flips the meaning of the caller's flag rather than overriding it.
bool PressureFlag(Client &client, const char *preference, bool requested)
{
    // An unset preference counts as true, so the caller's flag passes unchanged. With the
    // preference off, a request of true gives false and a request of false gives true.
    return client.GetPrefBool(preference, true) ? requested : !requested;
}

// The authorship of the field follows undo and redo exactly, an empty record included.
void RestoreAuthors(Client &client, const Json::Value &authors)
{
    // Clearing comes first so that nothing of the earlier authorship can survive when the restored
    // record is empty.
    client.ClearAuthorInfo();
    client.OverwriteAuthorInfo(authors);
}

void ShowError(const String &title, const String &message)
{
    // The message shows itself and is deleted when dismissed.
    ErrorMessage::Show(title, message);
}
}

// Tools.

void GameController::ToolClick(int selection, ui::Point point)
{
    // A click leaves the last tool and the tool's strength as they are, unlike the drawing methods
    // below.
    Tool *tool = gameModel->GetActiveTool(selection);
    Brush *brush = gameModel->GetBrush();
    if (!tool || !brush)
        return;
    tool->Click(gameModel->GetSimulation(), brush, point);
}

void GameController::DrawPoints(int selection, ui::Point previous, ui::Point point, bool held)
{
    Tool *tool = gameModel->GetActiveTool(selection);
    Brush *brush = gameModel->GetBrush();
    if (!tool || !brush)
        return;
    gameModel->SetLastTool(tool);
    // The strength is stored on the tool object itself, so it has to be set before the stroke. The
    // other drawing methods put it back to 1.
    tool->strength = gameModel->GetToolStrength();
    // While the button is held, a line from the previous point closes the gap left by a fast
    // pointer. Otherwise previous is ignored and the brush is applied once.
    if (held)
        tool->DrawLine(gameModel->GetSimulation(), brush, previous, point, true);
    else
        tool->Draw(gameModel->GetSimulation(), brush, point);
}

void GameController::DrawLine(int selection, ui::Point point1, ui::Point point2)
{
    Tool *tool = gameModel->GetActiveTool(selection);
    Brush *brush = gameModel->GetBrush();
    if (!tool || !brush)
        return;
    gameModel->SetLastTool(tool);
    // Full strength is set explicitly, as the tool may still carry the value of an earlier
    // freehand stroke.
    tool->strength = 1.0f;
    tool->DrawLine(gameModel->GetSimulation(), brush, point1, point2, false);
}

void GameController::DrawRect(int selection, ui::Point point1, ui::Point point2)
{
    Tool *tool = gameModel->GetActiveTool(selection);
    Brush *brush = gameModel->GetBrush();
    if (!tool || !brush)
        return;
    gameModel->SetLastTool(tool);
    tool->strength = 1.0f;
    tool->DrawRect(gameModel->GetSimulation(), brush, point1, point2);
}

void GameController::DrawFill(int selection, ui::Point point)
{
    Tool *tool = gameModel->GetActiveTool(selection);
    Brush *brush = gameModel->GetBrush();
    if (!tool || !brush)
        return;
    gameModel->SetLastTool(tool);
    tool->strength = 1.0f;
    tool->DrawFill(gameModel->GetSimulation(), brush, point);
}

// Tool choice.

void GameController::SetActiveTool(int selection, Tool *tool)
{
    // With the decoration menu open, selection 2 is redirected to 0, so the tool held in slot 2
    // stays untouched.
    if (gameModel->GetActiveMenu() == GameModel::DecorationMenu && selection == 2)
        selection = 0;
    gameModel->SetActiveTool(selection, tool);
    // Selection 3 also tells the simulation which element is edited; clearing the tool resets that
    // to 0.
    if (selection == 3)
        gameModel->GetSimulation()->editElement = tool ? tool->id : 0;
    Renderer *ren = gameModel->GetRenderer();
    // The flag is worked out afresh from the slots on every choice. Replacing the gravity wall in
    // one slot therefore keeps the zones visible if another of slots 0 to 2 still holds it.
    ren->ShowGravityZones = false;
    gameModel->SetLastTool(tool);
    std::vector<Menu *> menus = gameModel->GetMenuList();
    Tool *gravityWall = nullptr;
    // The tool is found by its place in the first menu, so the order of that menu matters. The
    // size test guards index 14; with a shorter list the pointer stays null and the zones stay
    // off.
    if (!menus.empty() && menus[0]->GetToolList().size() > 14)
        gravityWall = menus[0]->GetToolList()[14];
    // The null test keeps an empty slot from matching a gravity wall that was not found. Slot 3
    // takes no part.
    for (int i = 0; i < 3; i++)
        if (gravityWall && gameModel->GetActiveTool(i) == gravityWall)
            ren->ShowGravityZones = true;
    // The cast relies on this identifier belonging to a PropertyTool and nothing else. The window
    // opens last, when the slot and the last tool are already set.
    if (tool && tool->GetIdentifier() == "DEFAULT_UI_PROPERTY")
        static_cast<PropertyTool *>(tool)->OpenWindow(gameModel->GetSimulation());
}

void GameController::SetActiveToolByIdentifier(int selection, const ByteString &identifier)
{
    // An unknown identifier leaves the selection as it was instead of clearing it.
    if (Tool *tool = gameModel->GetToolFromIdentifier(identifier))
        SetActiveTool(selection, tool);
}

// Brush size.

void GameController::AdjustBrushSize(int delta, bool logarithmic, bool xOnly, bool yOnly)
{
    // Each flag freezes the other axis, so both together leave nothing to change.
    if (xOnly && yOnly)
        return;
    Brush *brush = gameModel->GetBrush();
    if (!brush)
        return;
    BrushPoint old = brush->GetRadius();
    // Worked in 64 bits: a script's delta times a radius must not overflow before the clamp.
    auto step = [&](int r) {
        // The logarithmic step is a fifth of the radius, at least 1, so small brushes still move.
        // Radius 50 with delta 2 steps by 20 to 70; radius 190 with delta 1 steps by 38 and is
        // clamped to 200.
        long long s = logarithmic ? (long long)delta * std::max(1, r / 5) : (long long)delta;
        return int(std::clamp((long long)r + s, 0LL, (long long)MaxBrushRadius));
    };
    BrushPoint now = old;
    // Each axis steps from its own radius, so in logarithmic mode a wide, flat brush changes by
    // different amounts in x and y.
    int newX = step(old.x), newY = step(old.y);
    now.x = yOnly ? old.x : newX;
    now.y = xOnly ? old.y : newY;
    brush->SetRadius(now);
}

void GameController::SetBrushSize(ui::Point radius)
{
    Brush *brush = gameModel->GetBrush();
    if (!brush)
        return;
    BrushPoint r = brush->GetRadius();
    // Values out of range are clamped, not refused: -5 becomes 0 and 500 becomes 200.
    r.x = std::clamp(radius.x, 0, MaxBrushRadius);
    r.y = std::clamp(radius.y, 0, MaxBrushRadius);
    brush->SetRadius(r);
}

// Zoom, grid and the field's resets.

namespace
{
ui::Point ClampToField(ui::Point point)
{
    return ui::Point(std::clamp(point.x, 0, XRES - 1), std::clamp(point.y, 0, YRES - 1));
}
}

void GameController::AdjustZoomSize(int delta, bool logarithmic)
{
    int size = gameModel->GetZoomSize();
    // Size 40 with delta 1 steps by 4 to 44, which gives a factor of 256 / 44 = 5. The 64-bit
    // product cannot overflow before the clamp.
    long long step = logarithmic ? (long long)delta * std::max(1, size / 10) : (long long)delta;
    int s = int(std::clamp((long long)size + step, 5LL, 64LL));
    gameModel->SetZoomSize(s);
    // The factor shrinks as the size grows, so the window's side, size times factor, never exceeds
    // 256. The minimum size of 5 also rules out a division by zero.
    gameModel->SetZoomFactor(256 / s);
}

void GameController::SetZoomPosition(ui::Point position)
{
    int s = gameModel->GetZoomSize(), f = gameModel->GetZoomFactor(), h = s / 2;
    // The zoomed square is centred on the position and then pushed back inside the field. With
    // size 32, x = 10 would start at -6 and is moved to 0.
    int zx = std::min(std::max(0, position.x - h), XRES - s);
    int zy = std::min(std::max(0, position.y - h), YRES - s);
    // The window goes to the side opposite the position: at the right edge for the left half of
    // the field, at 0 for the right half.
    int wx = position.x <= XRES / 2 - 1 ? XRES - s * f : 0;
    gameModel->SetZoomPosition(ui::Point(zx, zy));
    gameModel->SetZoomWindowPosition(ui::Point(wx, 0));
}

bool GameController::MouseInZoom(ui::Point position) const
{
    return gameModel->MouseInZoom(ClampToField(position));
}

ui::Point GameController::PointTranslate(ui::Point point) const
{
    // Clamping first maps a point outside the field to the nearest edge cell, so the zoom
    // translation gets field coordinates only.
    return gameModel->AdjustZoomCoords(ClampToField(point));
}

void GameController::AdjustGridSize(int direction)
{
    Renderer *ren = gameModel->GetRenderer();
    // The remainder of a negative number is negative in C++, so 10 is added and the remainder
    // taken again: -3 becomes 7.
    int size = ((ren->GridSize % 10) + 10) % 10;
    // Sizes wrap within 0..9: up from 9 gives 0, down from 0 gives 9. A direction of 0 counts as
    // down.
    ren->GridSize = direction > 0 ? (size + 1) % 10 : (size + 9) % 10;
}

void GameController::ResetSpark()
{
    Simulation *sim = gameModel->GetSimulation();
    for (int i = 0; i < MAX_PARTICLES; i++)
    {
        Particle &part = sim->parts[i];
        if (part.type != PT_SPRK)
            continue;
        // A spark's ctype names the element to turn it back into. Cast to unsigned, a negative
        // value becomes huge and fails the bound test, which must come before the lookup in
        // elements.
        unsigned ctype = unsigned(part.ctype);
        if (ctype < unsigned(PT_NUM) && sim->elements[ctype].Enabled)
        {
            part.type = int(ctype);
            part.life = 0;
            part.ctype = 0;
        }
        else
            sim->KillPart(i);
    }
    // Wireless state is cleared together with the sparks, so no signal already recorded outlasts
    // the reset.
    for (auto &channel : sim->wirelessChannels)
        channel[0] = channel[1] = 0;
    sim->wirelessPending = 0;
}

void GameController::ResetAir()
{
    Simulation *sim = gameModel->GetSimulation();
    sim->air->ClearFields();
    // These three elements carry values of their own in pavg; they are zeroed with the air so that
    // nothing from before the reset remains in them.
    for (int i = 0; i < MAX_PARTICLES; i++)
    {
        Particle &part = sim->parts[i];
        if (part.type == PT_GLAS || part.type == PT_QRTZ || part.type == PT_TUNG)
            part.pavg[0] = part.pavg[1] = 0.0f;
    }
}

void GameController::InvertAirSim()
{
    gameModel->GetSimulation()->air->NegateFields();
}

void GameController::SwitchAir()
{
    static const char *const names[] = {"Air: On", "Air: Pressure Off", "Air: Velocity Off", "Air: Off",
                                        "Air: No Update"};
    Simulation &sim = *gameModel->GetSimulation();
    // The stored mode is first brought into 0..4 and then advanced, so 4 wraps to 0 and -1 counts
    // as 4. The result indexes names, which must keep one entry per mode in this order.
    const int mode = (((sim.Modes().airMode % 5) + 5) % 5 + 1) % 5;
    sim.SetMode(&FieldModes::airMode, mode);
    gameModel->SetInfoTip(names[mode]);
}

// Clipboard, stamps and placement.

void GameController::CopyRegion(ui::Point point1, ui::Point point2, bool includePressure)
{
    bool pressure = PressureFlag(client, "Simulation.IncludePressure", includePressure);
    std::unique_ptr<GameSave> save =
        gameModel->GetSimulation()->BuildSave(point1.x, point1.y, point2.x, point2.y, pressure);
    // A failed build leaves the old clipboard in place, and CutRegion depends on that to detect
    // the failure.
    if (!save)
        return;
    Json::Value authors(Json::objectValue);
    authors["type"] = "clipboard";
    authors["username"] = client.GetAuthUser().Username;
    authors["date"] = Json::UInt64(std::time(nullptr));
    client.MergeAuthorInfo(authors);
    save->authors = authors;
    // The pause state travels with the copy; PlaceSave reads it when the save is put down.
    save->paused = gameModel->GetPaused();
    gameModel->SetClipboard(save.release());
}

void GameController::CutRegion(ui::Point point1, ui::Point point2, bool includePressure)
{
    // The cut can be undone, and nothing is cleared unless the clipboard really took the copy: a failed
    // copy would otherwise lose the material for good.
    HistorySnapshot();
    // Comparing addresses is enough to see a change: the new save is built while the old clipboard
    // still exists, so the two cannot share an address.
    GameSave *before = gameModel->GetClipboard();
    CopyRegion(point1, point2, includePressure);
    GameSave *after = gameModel->GetClipboard();
    if (!after || after == before)
        return;
    gameModel->GetSimulation()->ClearRect(point1.x, point1.y, point2.x - point1.x, point2.y - point1.y);
}

ByteString GameController::StampRegion(ui::Point point1, ui::Point point2, bool includePressure)
{
    bool pressure = PressureFlag(client, "Simulation.IncludePressure", includePressure);
    std::unique_ptr<GameSave> save =
        gameModel->GetSimulation()->BuildSave(point1.x, point1.y, point2.x, point2.y, pressure);
    if (!save)
    {
        ShowError("Could not create stamp", "Error generating save file");
        return "";
    }
    save->paused = gameModel->GetPaused();
    ByteString failure;
    // An empty id is the failure signal, and it is also what the caller receives after the
    // message.
    ByteString id = client.AddStamp(save.get(), &failure);
    if (id.empty())
        ShowError("Could not create stamp", failure.FromUtf8(true));
    return id;
}

bool GameController::LoadClipboard()
{
    GameSave *clipboard = gameModel->GetClipboard();
    if (!clipboard)
        return false;
    // The placement is the model's own copy, so moving or transforming it leaves the clipboard
    // intact for the next paste.
    gameModel->SetPlaceSave(clipboard);
    return true;
}

void GameController::LoadStamp(GameSave *stamp)
{
    gameModel->SetPlaceSave(stamp);
}

ui::Point GameController::TranslateSave(ui::Point move)
{
    GameSave *place = gameModel->GetPlaceSave();
    if (!place)
        return ui::Point(0, 0);
    // The placement itself is shifted here; the fractions of the reported vector are cut off
    // towards zero on return.
    Vector2 moved = place->Translate(Vector2(float(move.x), float(move.y)));
    // The model keeps a copy: hand it the moved save before anything else refers to it.
    std::unique_ptr<GameSave> copy = std::make_unique<GameSave>(*place);
    gameModel->SetPlaceSave(copy.get());
    return ui::Point(int(moved.x), int(moved.y));
}

void GameController::TransformSave(Matrix2 transform)
{
    GameSave *place = gameModel->GetPlaceSave();
    if (!place)
        return;
    place->TransformByMatrix(transform, Vector2(0.0f, 0.0f));
    // A separate copy is passed because place belongs to the model, which must not be asked to
    // replace an object with itself.
    std::unique_ptr<GameSave> copy = std::make_unique<GameSave>(*place);
    gameModel->SetPlaceSave(copy.get());
}

void GameController::PlaceSave(ui::Point position, bool includePressure)
{
    bool pressure = PressureFlag(client, "Simulation.LoadPressure", includePressure);
    GameSave *place = gameModel->GetPlaceSave();
    if (!place)
        return;
    // Taken before loading, so that undo brings back both the field and its authorship.
    HistorySnapshot();
    // Zero means success. After a failed load the pause state and the authorship stay as they
    // were.
    if (gameModel->GetSimulation()->LoadFromSave(position.x, position.y, place, pressure) == 0)
    {
        // Placing can pause the simulation but never resumes it: a running save put into a paused
        // field leaves it paused.
        gameModel->SetPaused(place->paused || gameModel->GetPaused());
        client.OverwriteAuthorInfo(place->authors);
    }
}

void GameController::ClearSim()
{
    // The snapshot must precede the clearing, or undo would have only an empty field to return to.
    HistorySnapshot();
    // The erased field is no save any more: the bottom bar stops naming it and Reload cannot bring it back.
    gameModel->SetSave(nullptr);
    gameModel->ClearSimulation();
}

void GameController::ReloadSave()
{
    SaveInfo *save = gameModel->GetSave();
    SaveFile *file = gameModel->GetSaveFile();
    // An online save takes precedence over a file. The snapshot is taken only once there is
    // something to load, so an idle reload adds no undo step.
    if (save && save->GetGameSave())
    {
        HistorySnapshot();
        LoadSave(save);
    }
    else if (file && file->GetGameSave())
    {
        HistorySnapshot();
        LoadSaveFile(file);
    }
}

void GameController::Vote(int direction)
{
    SaveInfo *save = gameModel->GetSave();
    // User ID 0 means nobody is logged in, save ID 0 that the save is not online, and a non-zero
    // own score that the vote is already cast.
    if (!save || gameModel->GetUser().ID == 0 || save->GetID() == 0 || save->GetScoreMine() != 0)
        return;
    try
    {
        gameModel->SetVote(direction);
    }
    catch (const GameModelException &error)
    {
        ShowError("Error while voting", error.Message());
    }
}

void GameController::OpenLocalSaveWindow(bool asCurrent)
{
    std::unique_ptr<GameSave> save = gameModel->GetSimulation()->BuildSaveWhole(true);
    if (!save)
    {
        ShowError("Error", "Unable to build save.");
        return;
    }
    save->paused = gameModel->GetPaused();
    SaveFile *current = gameModel->GetSaveFile();
    // A new object takes over only the names, so the model's current file is not altered while the
    // new one is prepared.
    auto file = std::make_unique<SaveFile>(ByteString());
    if (current)
    {
        file->SetFileName(current->GetFileName());
        file->SetDisplayName(current->GetDisplayName());
    }
    // A quick save without a current file has no name to write to, so it goes through the window
    // as well.
    if (!asCurrent || !current)
    {
        file->SetGameSave(std::move(save));
        screens->OpenLocalSave(std::move(file));
        return;
    }
    Json::Value authors(Json::objectValue);
    authors["type"] = "localsave";
    authors["username"] = client.GetAuthUser().Username;
    authors["title"] = current->GetFileName();
    authors["date"] = Json::UInt64(std::time(nullptr));
    client.MergeAuthorInfo(authors);
    save->authors = authors;
    // Serialised after the authors are set, so that they are included, and before the save is
    // moved into the file, which leaves the pointer null.
    std::vector<char> bytes = save->Serialise();
    file->SetGameSave(std::move(save));
    // The model copies the file; the field it loads is the one just built.
    gameModel->SetSaveFile(file.get());
    client.MakeDirectory("Saves");
    // Returning here keeps an existing file from being overwritten with nothing.
    if (bytes.empty())
    {
        ShowError("Error", "Unable to serialize game data.");
        return;
    }
    // WriteFile answers true for a failure.
    ByteString failure;
    if (client.WriteFile(bytes, file->GetFileName(), &failure))
        ShowError("Error", "Unable to write save file.\n" + failure.FromUtf8(true));
    else
        gameModel->SetInfoTip("Saved Successfully");
}

void GameController::OpenStamp(SaveFile *file, bool moveToFront)
{
    if (!file)
        return;
    if (!file->GetLoadError().empty())
        ShowError("Error loading stamp", file->GetLoadError());
    else if (!file->GetGameSave())
        // A stamp listed in the index whose file is gone would otherwise vanish without a word.
        ShowError("Error loading stamp", "Stamp file not found");
    else if (moveToFront)
        client.MoveStampToFront(file->GetFileName());
    try
    {
        // This runs after the messages above too: a stamp without a save passes null, which leaves
        // no placement.
        gameModel->SetPlaceSave(file->GetGameSave());
    }
    catch (const std::exception &error)
    {
        // A placement from before the failure must not remain, or the next click could put down
        // the wrong save.
        gameModel->SetPlaceSave(nullptr);
        ShowError("Error loading stamp", ByteString(error.what()).FromUtf8());
    }
}

// Undo history. The position counts the snapshots that lie before the current state.

void GameController::HistorySnapshot()
{
    std::unique_ptr<Snapshot> taken = gameModel->GetSimulation()->TakeSnapshot();
    if (!taken)
        return;
    taken->authors = client.GetAuthorInfo();
    // This is a working copy of the pointers, while the snapshots themselves are shared with the
    // model. After any deletion it must go back through SetHistory, or the model would keep
    // dangling pointers.
    std::deque<Snapshot *> history = gameModel->GetHistory();
    unsigned int position = unsigned(std::max(0, gameModel->GetHistoryPosition()));
    unsigned int limit = gameModel->GetUndoHistoryLimit();
    // A new edit after an undo discards the steps that were undone. With 5 snapshots and position
    // 3, the last two are deleted and the new one becomes the fourth.
    while (history.size() > position)
    {
        delete history.back();
        history.pop_back();
    }
    // At the limit the oldest snapshot makes room: with 5 of 5 and position 5, both drop to 4 and
    // return to 5 after the push. The empty test matters for a limit of 0, where there may be
    // nothing to remove.
    if (!history.empty() && history.size() >= limit)
    {
        delete history.front();
        history.pop_front();
        if (history.size() < position)
            position--;
    }
    history.push_back(taken.release());
    position = std::min(unsigned(history.size()), position + 1);
    gameModel->SetHistory(history);
    gameModel->SetHistoryPosition(int(position));
    // The redo state belongs to the course of edits just replaced. The pointer is cleared after
    // the delete so that HistoryForward cannot restore freed memory.
    delete gameModel->GetRedoHistory();
    gameModel->SetRedoHistory(nullptr);
}

void GameController::HistoryRestore()
{
    std::deque<Snapshot *> history = gameModel->GetHistory();
    if (history.empty())
        return;
    int position = gameModel->GetHistoryPosition();
    int newPosition = std::max(0, position - 1);
    // At the newest end the live field is in no snapshot, so it is kept as the redo state. With 3
    // snapshots, the first undo stores it and restores index 2; the second only restores index 1.
    if (position == int(history.size()))
    {
        std::unique_ptr<Snapshot> current = gameModel->GetSimulation()->TakeSnapshot();
        if (current)
            current->authors = client.GetAuthorInfo();
        delete gameModel->GetRedoHistory();
        // If no snapshot could be taken this stores null, and HistoryForward then does nothing at
        // the newest end.
        gameModel->SetRedoHistory(current.release());
    }
    // The index is also capped at the last snapshot, in case the position lies beyond the list. At
    // position 0 the oldest snapshot is restored again.
    Snapshot *restore = history[size_t(std::min(newPosition, int(history.size()) - 1))];
    gameModel->GetSimulation()->RestoreSnapshot(*restore);
    RestoreAuthors(client, restore->authors);
    gameModel->SetHistory(history);
    gameModel->SetHistoryPosition(newPosition);
}

void GameController::HistoryForward()
{
    std::deque<Snapshot *> history = gameModel->GetHistory();
    if (history.empty())
        return;
    int next = gameModel->GetHistoryPosition() + 1;
    Snapshot *restore = nullptr;
    // Past the last snapshot only the stored live state is left. With 3 snapshots, position 1
    // moves to index 2, and position 2 restores the redo state and ends at 3.
    if (next >= int(history.size()))
    {
        restore = gameModel->GetRedoHistory();
        next = int(history.size());
    }
    else
        restore = history[size_t(next)];
    // Without a redo state the position stays put, so it keeps matching the field on screen.
    if (!restore)
        return;
    gameModel->GetSimulation()->RestoreSnapshot(*restore);
    RestoreAuthors(client, restore->authors);
    gameModel->SetHistoryPosition(next);
}
