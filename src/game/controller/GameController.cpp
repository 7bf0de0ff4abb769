/*
 * Owns the view, the model, the script host, the child screens and the debug overlays, and carries
 * input and frames between them. An input event goes to the script host first; a false answer ends
 * it there, otherwise sign links, key bindings and overlays get their turn. The view calls Update
 * at the end of its tick, which samples the field under the cursor and then advances the
 * simulation, and Tick at the end of its draw, which paints the overlays and runs the script tick.
 * Much of the rest forwards to the model or answers bounds-checked queries.
 */
#include "game/controller/GameController.h"

#include <algorithm>

#include "game/debug/DebugInfo.h"
#include "game/debug/ParticleDebug.h"
#include "game/model/GameModel.h"
#include "game/controller/GameScreens.h"
#include "game/view/GameView.h"
#include "game/model/Menu.h"
#include "game/model/Notification.h"
#include "game/model/QuickOption.h"
#include "game/controller/ScriptEvents.h"
#include "game/tools/Tool.h"
#include "rendering/Renderer.h"
#include "rendering/SignBox.h"
#include "records/ElementIds.h"
#include "sim/SignText.h"
#include "sim/Simulation.h"
#include "sim/Snapshot.h"
#include "sim/elements/Element_STKM.h"
#include "ui/ErrorMessage.h"

namespace
{
// Accepts ASCII digits only, so an empty text, "-5" and "12a" all fail.
bool AllDigits(const String &text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char32_t c) { return c >= '0' && c <= '9'; });
}
}

GameController::GameController(InterpreterFactory factory, Client &client_) : client(client_)
{
    gameView = new GameView();
    // A constructor that throws never gets its destructor run, so the view has to be freed here.
    try
    {
        gameModel = new GameModel(client);
    }
    catch (...)
    {
        delete gameView;
        throw;
    }
    gameModel->BuildQuickOptionMenu([this] { ShowConsole(); });
    gameView->AttachController(this);
    gameView->SetModel(gameModel);
    gameModel->AddObserver(gameView);
    // Must follow SetModel: the view passes the mode on to the renderer only when it has a model.
    gameView->SetDebugHUD(client.GetPrefBool("Renderer.DebugMode", false));
    ParticleDebug::AddAll(this);

    // The factory may be empty or return null. The plain ScriptEvents then stands in, so
    // commandInterface is set from here on and the event methods call it without a test.
    if (factory)
        commandInterface = factory(this, gameModel);
    if (!commandInterface)
        commandInterface = std::make_unique<ScriptEvents>();
    commandInterface->SetWindow(gameView);
    // The script host is created after the model, so it is told which tools are already selected.
    for (int selection = 0; selection < 4; selection++)
        commandInterface->OnActiveToolChanged(selection, gameModel->GetActiveTool(selection));

    screens = std::make_unique<GameScreens>();
    // Registered last, when the model that NotifyAuthUserChanged writes to is complete.
    client.AddListener(this);
}

GameController::~GameController()
{
    // Comes first, so that no account change calls into a controller that is being taken apart.
    client.RemoveListener(this);
    // The child screens and their callbacks refer to the controller and the model.
    screens.reset();
    debugInfo.clear();
    // The history holds plain pointers that are freed here; the list is emptied afterwards so that
    // the model keeps no dangling ones.
    for (Snapshot *snapshot : gameModel->GetHistory())
        delete snapshot;
    gameModel->SetHistory({});
    // Options and notifications are freed while the model is still there to list them.
    for (QuickOption *option : gameModel->GetQuickOptions())
        delete option;
    for (Notification *notification : gameModel->GetNotifications())
        delete notification;
    // The script host goes before the model: its field and renderer hold its element functions, and the
    // finalizers that closing its state runs may still reach them. What the model's teardown reports
    // reaches the plain base instead.
    commandInterface = std::make_unique<ScriptEvents>();
    delete gameModel;
    // A view covered by another window stays, as the engine still refers to it; it is cut off from the
    // controller and the model, which are gone, so that it shows nothing and passes nothing on.
    if (gameView->CloseIfCurrent())
        delete gameView;
    else
    {
        gameView->AttachController(nullptr);
        gameView->SetModel(nullptr);
    }
}

void GameController::SetScreens(std::unique_ptr<GameScreens> screens_)
{
    // Null brings back the base class, so screens is never left empty and its callers need no
    // test.
    screens = screens_ ? std::move(screens_) : std::make_unique<GameScreens>();
}

bool GameController::LoadSaveFile(SaveFile *file)
{
    // A save that does not parse is refused before the field or the record change; say so.
    try
    {
        gameModel->SetSaveFile(file);
        return true;
    }
    catch (const std::exception &error)
    {
        ErrorMessage::Show("Cannot open save", ByteString(error.what()).FromUtf8());
        return false;
    }
}

bool GameController::LoadSave(SaveInfo *save)
{
    try
    {
        gameModel->SetSave(save);
        return true;
    }
    catch (const std::exception &error)
    {
        ErrorMessage::Show("Cannot open save", ByteString(error.what()).FromUtf8());
        return false;
    }
}

// Raw events.

bool GameController::MouseMove(int x, int y, int dx, int dy)
{
    return commandInterface->OnMouseMove(x, y, dx, dy);
}

// Returns false when the press must not reach the window's own dispatch: the script host refused
// it, or it landed on a sign with a link. It also records the sign under the cursor in
// foundSignID, which MouseUp needs to recognise a click that began on a sign.
bool GameController::MouseDown(int x, int y, int button)
{
    const bool ret = commandInterface->OnMouseDown(x, y, button);
    // Below the field there are no signs to look for, so the script host's answer stands.
    if (!ret || y >= YRES)
        return ret;
    if (x >= XRES || gameView->IsSelecting() || gameView->IsPositioningZoom())
        return true;
    // Signs lie in field coordinates, so the cursor is converted before the lookup.
    const ui::Point point = gameModel->AdjustZoomCoords(ui::Point(x, y));
    Tool *left = gameModel->GetActiveTool(0);
    // With the sign tool on the left button a click edits the sign, so its link must not take the
    // press.
    if (left && left->GetIdentifier() == "DEFAULT_UI_SIGN" && button == 1)
        return true;
    foundSignID = GetSignAt(point.x, point.y);
    if (foundSignID == -1)
        return true;
    // ParseLinkSyntax gives 0 for a text without a link: a plain sign lets the press through, a
    // link swallows it.
    return !Sign::ParseLinkSyntax(gameModel->GetSimulation()->signs[size_t(foundSignID)].text);
}

bool GameController::MouseUp(int x, int y, int button, char reason)
{
    const bool ret = commandInterface->OnMouseUp(x, y, button, reason);
    // A release with another reason is only reported to the script host; it follows no link and
    // leaves foundSignID as it is.
    if (reason != 0)
        return ret;
    // A refused release also ends the pending click, or a later release could still follow a link.
    if (!ret)
    {
        foundSignID = -1;
        return false;
    }
    // The press did not begin on a sign, so this is an ordinary release.
    if (foundSignID == -1)
        return true;
    foundSignID = -1;
    if (y >= YRES || x >= XRES || gameView->IsSelecting())
        return true;
    const ui::Point point = gameModel->AdjustZoomCoords(ui::Point(x, y));
    Tool *left = gameModel->GetActiveTool(0);
    if (left && left->GetIdentifier() == "DEFAULT_UI_SIGN" && button == 1)
        return true;
    // The sign is looked up again at the release point: dragging off a sign before letting go
    // follows nothing.
    const int sign = GetSignAt(point.x, point.y);
    if (sign == -1)
        return true;
    return FollowSignLink(sign);
}

// Carries out the link in a sign's text. The result is meant for MouseUp: true when the text holds
// no link, so the release goes on, and false for any link, even one whose argument is then
// refused.
bool GameController::FollowSignLink(int signIndex)
{
    Simulation *sim = gameModel->GetSimulation();
    const Sign &sign = sim->signs[size_t(signIndex)];
    char32_t kind = 0;
    const int end = Sign::ParseLinkSyntax(sign.text, &kind);
    if (!end)
        return true;
    // The argument starts at index 3 and stops before end: with end 6 it is characters 3 to 5. An
    // end of 3 or less means an empty argument.
    const String argument = end > 3 ? String(sign.text.substr(3, size_t(end - 3))) : String();
    switch (kind)
    {
    case 's':
        OpenSearch(argument);
        break;
    case 't':
        // The text comes from any downloaded save: only a thread number goes into the address.
        if (AllDigits(argument))
            screens->OpenLink(ByteString("https://") + ForumHost + "/Discussions/Thread/View.html?Thread=" +
                              argument.ToUtf8());
        break;
    case 'c':
    {
        long long id = 0;
        // The number must use up the whole text and fit a positive int, so the cast keeps its
        // value: 2147483647 passes, while 0 and 2147483648 open nothing.
        if (AllDigits(argument) && argument.ParseNumberAt(id).separatorPos == argument.size() && id > 0 &&
            id <= 0x7FFFFFFF)
            OpenSavePreview(int(id), 0, false);
        break;
    }
    case 'b':
        // A button sign puts a spark at the sign's own position, not at the cursor.
        sim->CreatePart(-1, sign.x, sign.y, PT_SPRK, -1);
        break;
    default:
        break;
    }
    return false;
}

bool GameController::MouseWheel(int x, int y, int delta)
{
    return commandInterface->OnMouseWheel(x, y, delta);
}

bool GameController::KeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    const bool ret = commandInterface->OnKeyPress(key, scan, repeat, shift, ctrl, alt);
    // Held keys repeat; the script host sees the repeats, but bindings and overlays act on the
    // first press only.
    if (repeat || !ret)
        return ret;
    RunKeyBindings(KeyBinding::PressSeenFirst, key, scan, repeat, shift, ctrl, alt);
    bool result = true;
    // An overlay takes part when its ID shares a bit with debugFlags. The loop does not stop at a
    // refusal, so every active overlay sees the key, and a single false is enough to swallow it.
    for (auto &overlay : debugInfo)
        if (overlay->ID & debugFlags)
            if (!overlay->KeyPress(key, scan, shift, ctrl, alt, gameView->GetMousePosition()))
                result = false;
    return result;
}

bool GameController::KeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    const bool ret = commandInterface->OnKeyRelease(key, scan, repeat, shift, ctrl, alt);
    if (repeat || !ret)
        return ret;
    RunKeyBindings(KeyBinding::ReleaseSeenFirst, key, scan, repeat, shift, ctrl, alt);
    return ret;
}

bool GameController::MouseTick()
{
    return commandInterface->OnMouseTick();
}

bool GameController::ActiveToolChanged(int selection, Tool *tool)
{
    return commandInterface->OnActiveToolChanged(selection, tool);
}

// The frame.

void GameController::Update()
{
    Simulation *sim = gameModel->GetSimulation();
    Renderer *ren = gameModel->GetRenderer();
    const ui::Point pos = gameView->GetMousePosition();
    const ui::Point cursor = gameModel->AdjustZoomCoords(pos);
    // The renderer's cursor is kept inside the field: an x of -3 becomes 0, and anything past the
    // right edge becomes XRES - 1.
    ren->MouseX = std::clamp(cursor.x, 0, XRES - 1);
    ren->MouseY = std::clamp(cursor.y, 0, YRES - 1);
    // Outside the field the window position is sampled as it is; inside, the zoom-adjusted one,
    // raised to 0 at least. The sample is taken before the particles move, so it shows the state
    // ahead of this frame's pass.
    if (pos.y >= YRES || pos.x >= XRES)
        gameView->SetSample(sim->SampleAt(pos.x, pos.y));
    else
    {
        const ui::Point field = gameModel->AdjustZoomCoords(pos);
        gameView->SetSample(sim->SampleAt(std::max(field.x, 0), std::max(field.y, 0)));
    }

    // Runs on paused frames too, whereas the particle pass and EndFrame below belong together and
    // need a running field or pending framesToRender.
    sim->BeginFrame();
    if (!sim->paused || sim->framesToRender)
    {
        // The pass ends at the last slot in use in any case; the array's last index bounds it.
        sim->UpdateParticleRange(0, MAX_PARTICLES - 1);
        sim->EndFrame();
    }

    // Figures not yet spawned follow the tool on the right button; one that is already spawned
    // keeps its element.
    if (!sim->player.spawned || !sim->player2.spawned)
    {
        int element = PT_DUST;
        Tool *right = gameModel->GetActiveTool(1);
        // rfind from position 0 tests for the prefix only. Tools that are not elements, and ids
        // that are out of range or disabled, leave the choice at dust.
        if (right && right->GetIdentifier().rfind("DEFAULT_PT_", 0) == 0)
        {
            const int id = right->id;
            if (id >= 1 && id < PT_NUM && sim->elements[id].Enabled)
                element = id;
        }
        if (!sim->player.spawned)
            Element_STKM::SetElement(sim, &sim->player, element);
        if (!sim->player2.spawned)
            Element_STKM::SetElement(sim, &sim->player2, element);
    }

    // Child screens whose windows have closed; their callbacks have run by now.
    screens->Update();
}

void GameController::Tick()
{
    // Script start-up waits for the first drawn frame rather than running in the constructor, when
    // the host and the screens were not yet all in place.
    if (firstTick)
    {
        commandInterface->Init();
        if (client.IsFirstRun())
            Install();
        firstTick = false;
    }
    // The view calls this after its own drawing, so the overlays lie on top of the picture.
    for (auto &overlay : debugInfo)
        if (overlay->ID & debugFlags)
            overlay->Draw();
    commandInterface->OnTick();
}

int GameController::GetSignAt(int x, int y)
{
    Simulation *sim = gameModel->GetSimulation();
    // Searches from the end, so where boxes overlap the sign added last wins. The result is an
    // index into signs, or -1 when none is hit.
    for (int i = int(sim->signs.size()) - 1; i >= 0; i--)
    {
        const Sign &sign = sim->signs[size_t(i)];
        int left, top, width, height;
        ScreenBox(sign, DisplayText(sign, *sim), &left, &top, &width, &height);
        // Both edges count as inside: a box with left 10 and width 5 takes x from 10 to 15.
        if (x >= left && x <= left + width && y >= top && y <= top + height)
            return i;
    }
    return -1;
}

// Forwarders.

void GameController::SetHudEnable(bool enabled)
{
    gameView->SetHudEnable(enabled);
}

bool GameController::GetHudEnable() const
{
    return gameView->GetHudEnable();
}

void GameController::SetDebugHUD(bool mode)
{
    gameView->SetDebugHUD(mode);
}

bool GameController::GetDebugHUD() const
{
    return gameView->GetDebugHUD();
}

void GameController::SetActiveMenu(int menu)
{
    gameModel->SetActiveMenu(menu);
    // Asks the model which menu is active instead of trusting the argument, so the colour selector
    // matches the model's actual state.
    gameModel->SetColourSelectorVisibility(gameModel->GetActiveMenu() == GameModel::DecorationMenu);
}

std::vector<Menu *> GameController::GetMenuList() const
{
    return gameModel->GetMenuList();
}

int GameController::GetNumMenus(bool onlyVisible) const
{
    std::vector<Menu *> menus = gameModel->GetMenuList();
    if (!onlyVisible)
        return int(menus.size());
    return int(std::count_if(menus.begin(), menus.end(), [](Menu *m) { return m->GetVisible(); }));
}

Tool *GameController::GetActiveTool(int selection) const
{
    return gameModel->GetActiveTool(selection);
}

void GameController::SetLastTool(Tool *tool)
{
    gameModel->SetLastTool(tool);
}

void GameController::RebuildFavoritesMenu()
{
    gameModel->BuildFavoritesMenu();
}

int GameController::GetReplaceModeFlags() const
{
    return gameModel->GetSimulation()->editFlags;
}

void GameController::SetReplaceModeFlags(int flags)
{
    gameModel->GetSimulation()->editFlags = flags;
}

void GameController::SetPaused(bool paused)
{
    gameModel->SetPaused(paused);
}

void GameController::TogglePaused()
{
    gameModel->SetPaused(!gameModel->GetPaused());
}

void GameController::FrameStep()
{
    // Pausing afterwards holds the field once the step is done; Update still runs a paused field
    // while framesToRender is set.
    gameModel->FrameStep(1);
    gameModel->SetPaused(true);
}

void GameController::SetDecoration(bool decoration)
{
    gameModel->SetDecoration(decoration);
}

void GameController::ToggleDecoration()
{
    gameModel->SetDecoration(!gameModel->GetDecoration());
}

void GameController::ToggleAHeat()
{
    gameModel->SetAHeatEnable(!gameModel->GetAHeatEnable());
}

bool GameController::GetAHeatEnable() const
{
    return gameModel->GetAHeatEnable();
}

void GameController::ToggleNewtonianGravity()
{
    gameModel->SetNewtonianGravity(!gameModel->GetNewtonianGravity());
}

void GameController::ToggleBrokenState()
{
    gameModel->SetBrokenState(!gameModel->GetBrokenState());
}

void GameController::ToggleGravityGrid()
{
    gameModel->SetGravityGrid(!gameModel->GetGravityGrid());
    gameModel->UpdateQuickOptions();
}

void GameController::SwitchGravity()
{
    Simulation *sim = gameModel->GetSimulation();
    // Steps through 0, 1 and 2 and back: from 2, (2 + 1) % 3 is 0. A negative mode can leave a
    // negative remainder, as -3 gives -2, which must not index names.
    int mode = (sim->Modes().gravityMode + 1) % 3;
    static const char *const names[] = {"Gravity: Vertical", "Gravity: Off", "Gravity: Radial"};
    // A mode a save or script left out of range starts the cycle again.
    if (mode < 0)
        mode = 0;
    sim->SetMode(&FieldModes::gravityMode, mode);
    gameModel->SetInfoTip(names[mode]);
}

void GameController::SetZoomEnabled(bool enabled)
{
    gameModel->SetZoomEnabled(enabled);
}

void GameController::SetToolStrength(float value)
{
    gameModel->SetToolStrength(value);
}

void GameController::SetActiveColourPreset(int preset)
{
    gameModel->SetActiveColourPreset(preset);
}

void GameController::SetColour(ui::Colour colour)
{
    // The chosen colour goes to the selector and to the preset, so both hold the same value.
    gameModel->SetColourSelectorColour(colour);
    gameModel->SetPresetColour(colour);
}

void GameController::ChangeBrush()
{
    gameModel->SetBrushID(unsigned(gameModel->GetBrushID() + 1));
}

ByteString GameController::ElementResolve(int type, int ctype) const
{
    if (!gameModel || !gameModel->GetSimulation())
        return ByteString();
    Simulation *sim = gameModel->GetSimulation();
    // The unsigned comparison rejects negative numbers too, as -1 turns into the largest value. A
    // ctype outside the list falls through to the element's own name.
    if (type == PT_LIFE && unsigned(ctype) < unsigned(sim->lifeTypeMenu.size()))
        return sim->lifeTypeMenu[size_t(ctype)].name;
    if (unsigned(type) < unsigned(PT_NUM))
        return sim->elements[type].Name;
    return ByteString();
}

bool GameController::IsValidElement(int type) const
{
    if (!gameModel || !gameModel->GetSimulation())
        return false;
    // Type 0 is refused here, although ElementResolve gives a name for it.
    return type > 0 && type < PT_NUM && gameModel->GetSimulation()->elements[type].Enabled;
}

int GameController::ElementPropertyTest(int element, int mask) const
{
    if (unsigned(element) >= unsigned(PT_NUM))
        return 0;
    // Returns the matching property bits themselves, not 0 or 1; an element out of range has none.
    return gameModel->GetSimulation()->elements[element].Properties & mask;
}

String GameController::WallName(int type) const
{
    if (!gameModel || !gameModel->GetSimulation())
        return String();
    Simulation *sim = gameModel->GetSimulation();
    // A negative type becomes a large unsigned number and ends in the empty name.
    if (unsigned(type) < unsigned(sim->wallTypes.size()))
        return sim->wallTypes[size_t(type)].name;
    return String();
}

String GameController::GetSignText(int sign) const
{
    Simulation *sim = gameModel->GetSimulation();
    if (unsigned(sign) >= unsigned(sim->signs.size()))
        return String();
    // This is the stored text with any link syntax still in it, unlike the display text that
    // GetSignAt measures.
    return sim->signs[size_t(sign)].text;
}

ui::Point GameController::NormaliseBlockCoord(ui::Point point)
{
    // Integer division drops the remainder, giving the corner of the cell: if CELL is 4, 13
    // becomes 12. Negative values round towards 0.
    return ui::Point((point.x / CELL) * CELL, (point.y / CELL) * CELL);
}

void GameController::RemoveNotification(Notification *notification)
{
    gameModel->RemoveNotification(notification);
}

void GameController::AddDebugInfo(std::unique_ptr<DebugInfo> overlay)
{
    // Takes ownership. The overlay stays idle until debugFlags has a bit in common with its ID.
    debugInfo.push_back(std::move(overlay));
}

void GameController::NotifyAuthUserChanged(Client *sender)
{
    // Reached through the listener registration that the constructor makes and the destructor
    // withdraws before the model goes.
    gameModel->SetUser(sender->GetAuthUser());
}
