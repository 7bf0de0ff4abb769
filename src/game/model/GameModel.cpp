/*
 * Holds the state of the game screen: it owns the simulation, the renderer, the brushes, the menus
 * with their tools and the current save, and passes changes to observers. The constructor builds
 * these from the preferences and the destructor writes the settings back. Setters typically change
 * the simulation or renderer, then notify the observers and refresh the quick options. Tools are
 * held by raw pointer in several lists, so a menu rebuild must clear and refill them all together.
 * Loading a save works on a private, expanded copy and puts the old field back if the particles
 * cannot be loaded.
 */
#include "game/model/GameModel.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "core/StringBuilder.h"
#include "game/brushes/BitmapBrush.h"
#include "game/tools/DecorationTool.h"
#include "game/brushes/EllipseBrush.h"
#include "game/model/Favorite.h"
#include "game/model/GameModelObserver.h"
#include "game/model/Menu.h"
#include "game/model/Notification.h"
#include "game/tools/PropertyTool.h"
#include "game/model/QuickOption.h"
#include "game/tools/SampleTool.h"
#include "game/tools/SignTool.h"
#include "game/tools/Tool.h"
#include "game/brushes/TriangleBrush.h"
#include "rendering/Renderer.h"
#include "records/ElementIds.h"
#include "sim/SimTool.h"
#include "sim/Simulation.h"
#include "sim/Snapshot.h"
#include "ui/Engine.h"

namespace
{
// The colour modes the renderer knows; a stored value outside them is refused.
bool KnownColourMode(unsigned mode)
{
    return mode == COLOUR_DEFAULT || mode == COLOUR_HEAT || mode == COLOUR_LIFE || mode == COLOUR_GRAD ||
           mode == COLOUR_BASC;
}

// For example 300 becomes 255, and -2 becomes 254.
uint8_t DecorationByte(int value)
{
    // Capped at 255; the low eight bits of what is left, so a negative value wraps.
    return uint8_t(std::min(value, 255));
}

// The cast to Json::UInt stores each value as an unsigned number, the form in which the
// constructor reads the mode lists back.
template<class T>
std::vector<Json::Value> JsonArray(const std::vector<T> &values)
{
    std::vector<Json::Value> out;
    for (const T &v : values)
        out.emplace_back(Json::UInt(v));
    return out;
}
}

// Converts the text once, while the exception is built. A ConversionError leaving this constructor
// would be thrown in place of the exception being made, so a fixed text stands in for a message
// that cannot be converted.
GameModelException::GameModelException(String message_) : message(std::move(message_))
{
    try
    {
        utf8 = message.ToUtf8();
    }
    catch (const ConversionError &)
    {
        utf8 = "(message not representable)";
    }
}

// The order matters: the renderer needs the simulation, the settings need both, and the menus need
// the simulation's element tables and the renderer for the decoration tools.
GameModel::GameModel(Client &client_) : client(client_)
{
    sim = std::make_unique<Simulation>();
    ren = std::make_unique<Renderer>(ui::Engine::Instance().Surface(), sim.get());
    // The field's wide stages and the drawing take the machine's threads; both come out the same for
    // any count.
    sim->SetThreads(Renderer::WindowThreads());
    ren->SetThreads(Renderer::WindowThreads());

    // Defaults come first, and the stored preferences replace them only where they are usable.
    ren->SetRenderModes({RENDER_FIRE, RENDER_EFFE, RENDER_BASC});
    ren->SetDisplayModes({});
    ren->SetColourMode(COLOUR_DEFAULT);

    const unsigned colourMode = client.GetPrefUInteger("Renderer.ColourMode", 0);
    if (KnownColourMode(colourMode))
        ren->SetColourMode(colourMode);
    // An empty list keeps the modes set above; the same goes for the render modes.
    std::vector<unsigned> displayModes = client.GetPrefUIntegerArray("Renderer.DisplayModes");
    if (!displayModes.empty())
        ren->SetDisplayModes(std::vector<uint32_t>(displayModes.begin(), displayModes.end()));
    std::vector<unsigned> renderModes = client.GetPrefUIntegerArray("Renderer.RenderModes");
    if (!renderModes.empty())
        ren->SetRenderModes(std::vector<uint32_t>(renderModes.begin(), renderModes.end()));
    ren->ShowGravityField = client.GetPrefBool("Renderer.GravityField", false);
    ren->Decorations = client.GetPrefBool("Renderer.Decorations", true);
    // SetEdgeMode ignores a stored value outside 0 to 2, so the edge mode then stays as it was.
    SetEdgeMode(client.GetPrefInteger("Simulation.EdgeMode", 0));
    // Changes a copy of the modes and hands it back in one call, so the modes not named here keep
    // their values.
    FieldModes modes = sim->Modes();
    modes.newtonianGravity = client.GetPrefInteger("Simulation.NewtonianGravity", 0) != 0;
    modes.ambientHeat = client.GetPrefInteger("Simulation.AmbientHeat", 0);
    sim->SetModes(modes);
    sim->prettyZozuve = client.GetPrefInteger("Simulation.PrettyZozuve", 0);

    // Must come before BuildMenus, which fills the favourites menu from this list.
    Favorite::Ref().LoadFavoritesFromPrefs(client);

    User user = client.GetAuthUser();
    // An ID of 0 means nobody is signed in, and currentUser then keeps its initial state.
    if (user.ID)
        currentUser = user;

    BuildMenus();

    // The built-in brushes take indices 0 to 2 and the brushes from files follow from 3, so their
    // order here decides what SetBrushID selects.
    brushList.push_back(std::make_unique<EllipseBrush>(BrushPoint{4, 4}));
    brushList.push_back(std::make_unique<Brush>(BrushPoint{4, 4}));
    brushList.push_back(std::make_unique<TriangleBrush>(BrushPoint{4, 4}));
    LoadBrushFiles();
    currentBrush = 0;

    // Comes after BuildMenus so that the decoration tools already exist and receive the colour.
    SetColourSelectorColour(ui::Colour(DecorationByte(client.GetPrefInteger("Decoration.Red", 200)),
                                       DecorationByte(client.GetPrefInteger("Decoration.Green", 100)),
                                       DecorationByte(client.GetPrefInteger("Decoration.Blue", 50)),
                                       DecorationByte(client.GetPrefInteger("Decoration.Alpha", 255))));

    colourPresets = {
        ui::Colour(255, 255, 255), ui::Colour(0, 255, 255), ui::Colour(255, 0, 255), ui::Colour(255, 255, 0),
        ui::Colour(255, 0, 0),     ui::Colour(0, 255, 0),   ui::Colour(0, 0, 255),   ui::Colour(0, 0, 0),
    };

    // A negative stored limit turns into a huge unsigned number, -1 into the largest one, and
    // SetUndoHistoryLimit then caps it.
    SetUndoHistoryLimit(unsigned(client.GetPrefInteger("Simulation.UndoHistoryLimit", 5)));
}

// Adds one brush for each readable file whose size is a perfect square; the others are logged and
// skipped, so one bad file does not stop the rest.
void GameModel::LoadBrushFiles()
{
    // A brush file is side x side bytes, and any larger than the largest brush is scaled down anyway:
    // 4096 x 4096 is more than any brush needs, and keeps a huge file planted there from being read.
    constexpr size_t maxBrushFileBytes = size_t(4096) * 4096;
    for (const ByteString &path : client.DirectorySearch("Brushes", "", ".sxb"))
    {
        ByteString failure;
        std::vector<char> data = client.ReadFile(path, maxBrushFileBytes, &failure);
        // An empty file and a failed read both end here; the reason is added to the line only when
        // the client gave one.
        if (data.empty())
        {
            ::Log(LogStream::Output, "Brushes: Skipping " + path + ". Could not open" +
                                         (failure.empty() ? ByteString() : ": " + failure));
            continue;
        }
        // 1024 bytes give side 32 and pass; 1000 bytes give 31, and 31 x 31 = 961 shows that the
        // file is not square. The cap of 4096 x 4096 is 2 to the power of 24, up to which a float
        // holds every whole number exactly.
        const int side = int(std::sqrt(float(data.size())));
        if (size_t(side) * size_t(side) != data.size())
        {
            ::Log(LogStream::Output, "Brushes: Skipping " + path + ". Invalid bitmap size");
            continue;
        }
        brushList.push_back(std::make_unique<BitmapBrush>(data, side));
    }
}

// Stores the settings under the names the constructor reads. It needs the simulation and the
// renderer alive, so the destructor calls it before anything is torn down.
void GameModel::WritePreferences()
{
    client.SetPref("Renderer.ColourMode", Json::UInt(ren->GetColourMode()));
    client.SetPrefArray("Renderer.DisplayModes", JsonArray(ren->GetDisplayModes()));
    client.SetPrefArray("Renderer.RenderModes", JsonArray(ren->GetRenderModes()));
    // The casts to bool make these JSON booleans, whatever type the renderer's own fields have, to
    // match GetPrefBool.
    client.SetPref("Renderer.GravityField", bool(ren->ShowGravityField));
    client.SetPref("Renderer.Decorations", bool(ren->Decorations));
    client.SetPref("Renderer.DebugMode", bool(ren->ShowDebugLines));
    // This is the model's preferred mode, the one ClearSimulation puts back, and is not read from
    // the simulation.
    client.SetPref("Simulation.EdgeMode", edgeMode);
    client.SetPref("Simulation.NewtonianGravity", int(GetNewtonianGravity()));
    client.SetPref("Simulation.AmbientHeat", sim->Modes().ambientHeat);
    client.SetPref("Simulation.PrettyZozuve", sim->prettyZozuve);
    client.SetPref("Decoration.Red", int(colour.red));
    client.SetPref("Decoration.Green", int(colour.green));
    client.SetPref("Decoration.Blue", int(colour.blue));
    client.SetPref("Decoration.Alpha", int(colour.alpha));
    client.SetPref("Simulation.UndoHistoryLimit", Json::UInt(undoHistoryLimit));
    Favorite::Ref().SaveFavoritesToPrefs(client);
}

// An exception leaving a destructor ends the program, so a failed preference write is caught and
// logged and the clean-up below still runs.
GameModel::~GameModel()
{
    try
    {
        WritePreferences();
    }
    catch (const std::exception &e)
    {
        // A preference tree a hand-edited file made unwritable must not stop the shutdown.
        ::Log(LogStream::Error, std::string("Could not store the game settings: ") + e.what());
    }
    DeleteMenus();
    // These tools are in no section menu, so deleting the menus does not cover them. elementTools
    // points at the same objects as the menus and this list, and must not be deleted as well.
    for (Tool *tool : extraElementTools)
        delete tool;
    extraElementTools.clear();
    brushList.clear();
    // The renderer reads the simulation until it goes; the gravity worker is stopped by the simulation.
    ren.reset();
    sim.reset();
    delete redoHistory;
}

// Replays the current state to the new observer through the same calls that later report changes,
// so it needs no start-up code of its own. The calls arrive before this method returns, so the
// observer must be ready for them.
void GameModel::AddObserver(GameModelObserver *observer)
{
    observers.Add(observer);
    observer->NotifySimulationChanged(this);
    observer->NotifyRendererChanged(this);
    observer->NotifyPausedChanged(this);
    observer->NotifySaveChanged(this);
    observer->NotifyBrushChanged(this);
    observer->NotifyMenuListChanged(this);
    observer->NotifyToolListChanged(this);
    observer->NotifyUserChanged(this);
    observer->NotifyZoomChanged(this);
    observer->NotifyColourSelectorVisibilityChanged(this);
    observer->NotifyColourSelectorColourChanged(this);
    observer->NotifyColourPresetsChanged(this);
    observer->NotifyColourActivePresetChanged(this);
    observer->NotifyQuickOptionsChanged(this);
    observer->NotifyLastToolChanged(this);
    UpdateQuickOptions();
}

void GameModel::SetUser(User user)
{
    currentUser.ID = user.ID;
    currentUser.Username = user.Username;
    currentUser.SessionID = user.SessionID;
    currentUser.SessionKey = user.SessionKey;
    currentUser.Elevation = user.Elevation;
    observers.ForEach([this](GameModelObserver *v) { v->NotifyUserChanged(this); });
}

// Brushes.

Brush *GameModel::GetBrush()
{
    // Null when there are no brushes; otherwise borrowed from brushList, which keeps ownership.
    return brushList.empty() ? nullptr : brushList[size_t(currentBrush)].get();
}

std::vector<Brush *> GameModel::GetBrushList()
{
    std::vector<Brush *> list;
    for (auto &brush : brushList)
        list.push_back(brush.get());
    return list;
}

// The index wraps around, so callers may step past the end: with 5 brushes, 5 selects brush 0 and
// 6 selects brush 1. The check for an empty list also guards the modulo against zero.
void GameModel::SetBrushID(unsigned int index)
{
    if (brushList.empty())
        return;
    currentBrush = int(index % unsigned(brushList.size()));
    observers.ForEach([this](GameModelObserver *v) { v->NotifyBrushChanged(this); });
}

// Tools and menus.

Tool *GameModel::GetActiveTool(int slot) const
{
    if (slot < 0 || slot > 3)
        return nullptr;
    return ActiveSet()[size_t(slot)];
}

void GameModel::SetActiveTool(int slot, Tool *tool)
{
    if (slot < 0 || slot > 3)
        return;
    ActiveSet()[size_t(slot)] = tool;
    observers.ForEach([this](GameModelObserver *v) { v->NotifyActiveToolsChanged(this); });
}

// Setting the same tool again notifies nobody.
void GameModel::SetLastTool(Tool *tool)
{
    if (lastTool == tool)
        return;
    lastTool = tool;
    observers.ForEach([this](GameModelObserver *v) { v->NotifyLastToolChanged(this); });
}

// Makes the menu current and copies its tools into toolList. The copy does not follow later
// changes to the menu, so the methods that rebuild menus refresh it themselves.
void GameModel::SetActiveMenu(int menu)
{
    if (menu < 0 || menu >= int(menuList.size()))
        return;
    activeMenu = menu;
    toolList = menuList[size_t(menu)]->GetToolList();
    observers.ForEach([this](GameModelObserver *v) { v->NotifyToolListChanged(this); });
    const bool decoration = menu == DecorationMenu;
    // Entering or leaving the decoration menu changes which tools are active although no slot was
    // assigned, so observers are told. Moving between two other menus skips this.
    if (decoration != decorationMenuActive)
    {
        decorationMenuActive = decoration;
        observers.ForEach([this](GameModelObserver *v) { v->NotifyActiveToolsChanged(this); });
    }
}

std::vector<Menu *> GameModel::GetMenuList() const
{
    return menuList;
}

std::vector<Tool *> GameModel::GetUnlistedTools() const
{
    return extraElementTools;
}

// Covers the tools made for enabled elements, whether or not they appear in a menu. The life
// variants added separately in BuildMenus are not in this list; they are found by identifier.
Tool *GameModel::GetElementTool(int elementID) const
{
    for (Tool *tool : elementTools)
        if (tool->id == elementID)
            return tool;
    return nullptr;
}

// Searches the menus in order and then the unlisted tools; the first match wins and null means
// there is none. The favourites menu holds the same pointers as the others, so a match there is
// the same tool.
Tool *GameModel::GetToolFromIdentifier(const ByteString &identifier) const
{
    for (Menu *menu : menuList)
        for (Tool *tool : menu->GetToolList())
            if (tool->GetIdentifier() == identifier)
                return tool;
    for (Tool *tool : extraElementTools)
        if (tool->GetIdentifier() == identifier)
            return tool;
    return nullptr;
}

void GameModel::DeleteMenus()
{
    for (size_t i = 0; i < menuList.size(); i++)
    {
        // Favourites only borrows tools that belong to other menus or to extraElementTools, so it
        // lets go of them before it is deleted; otherwise a tool could be deleted twice.
        if (i == size_t(FavouritesMenu))
            menuList[i]->ClearTools();
        delete menuList[i];
    }
    menuList.clear();
}

// Throws away all menus and tools and makes them again from the simulation's tables. Tool pointers
// fetched before the call are invalid afterwards, so code that must remember a tool across it
// should keep the identifier.
void GameModel::BuildMenus()
{
    // The regular selection is carried over by identifier, since the tool objects themselves are
    // about to be deleted. The decoration selection is not remembered and returns to its defaults.
    ByteString remembered[4];
    for (int i = 0; i < 4; i++)
        if (regularToolset[size_t(i)])
            remembered[i] = regularToolset[size_t(i)]->GetIdentifier();

    DeleteMenus();
    toolList.clear();
    for (Tool *tool : extraElementTools)
        delete tool;
    extraElementTools.clear();
    elementTools.clear();
    // No pointer to a deleted tool may survive: observers are already notified by
    // SetColourSelectorColour below, before the slots are filled again.
    std::fill(regularToolset.begin(), regularToolset.end(), nullptr);
    std::fill(decoToolset.begin(), decoToolset.end(), nullptr);
    lastTool = nullptr;

    // Sections beyond MenuCount are dropped and missing ones are filled with hidden empty menus.
    // The list therefore has exactly MenuCount entries, and fixed positions such as LifeMenu and
    // ToolsMenu can be indexed without a check.
    for (size_t i = 0; i < size_t(MenuCount) && i < sim->menuSections.size(); i++)
    {
        const MenuSectionEntry &section = sim->menuSections[i];
        menuList.push_back(new Menu(section.icon, section.name, section.visible != 0));
    }
    while (menuList.size() < size_t(MenuCount))
        menuList.push_back(new Menu(0, String(), false));

    for (int i = 0; i < PT_NUM; i++)
    {
        const Element &element = sim->elements[i];
        if (!element.Enabled)
            continue;
        // Colours are packed as 0xRRGGBB: 0xFF8020 splits into 255, 128 and 32.
        const int r = (element.Colour >> 16) & 0xFF, g = (element.Colour >> 8) & 0xFF, b = element.Colour & 0xFF;
        Tool *tool;
        if (i == PT_LIGH)
            tool = new Element_LIGH_Tool(i, element.Name, element.Description, r, g, b, element.Identifier,
                                         element.IconMaker);
        else if (i == PT_TESC)
            tool = new Element_TESC_Tool(i, element.Name, element.Description, r, g, b, element.Identifier,
                                         element.IconMaker);
        else if (i == PT_STKM || i == PT_STKM2 || i == PT_FIGH)
            tool = new PlopTool(i, element.Name, element.Description, r, g, b, element.Identifier, element.IconMaker);
        else
            tool = new ElementTool(i, element.Name, element.Description, r, g, b, element.Identifier,
                                   element.IconMaker);
        // The tool is owned by one menu or by extraElementTools. An element that is hidden or has
        // a section out of range still gets a tool, so it can be found by number or identifier.
        if (element.MenuSection >= 0 && element.MenuSection < MenuCount && element.MenuVisible)
            menuList[size_t(element.MenuSection)]->AddTool(tool);
        else
            extraElementTools.push_back(tool);
        // A second, non-owning list that GetElementTool searches.
        elementTools.push_back(tool);
    }

    for (size_t k = 0; k < sim->lifeTypeMenu.size(); k++)
    {
        const LifeTypeEntry &life = sim->lifeTypeMenu[k];
        // The tool's id carries the variant number above the low nine bits: entry 2 adds 2 << 9 =
        // 1024 to PT_LIFE. The identifier is put together from the variant's name, so a renamed
        // variant no longer matches a stored favourite.
        menuList[LifeMenu]->AddTool(new ElementTool(PT_LIFE | int(k << 9), life.name, life.description,
                                                    (life.colour >> 16) & 0xFF, (life.colour >> 8) & 0xFF,
                                                    life.colour & 0xFF, "DEFAULT_PT_LIFE_" + life.name));
    }

    for (size_t w = 0; w < sim->wallTypes.size(); w++)
    {
        const WallType &wall = sim->wallTypes[w];
        // Walls go into the first menu. The id is the index into wallTypes, so it overlaps with
        // element numbers; only the identifier tells such tools apart.
        menuList[0]->AddTool(new WallTool(int(w), "", wall.description, (wall.colour >> 16) & 0xFF,
                                          (wall.colour >> 8) & 0xFF, wall.colour & 0xFF, wall.identifier,
                                          wall.iconGenerator));
    }

    for (size_t k = 0; k < sim->tools.size(); k++)
    {
        const SimTool &simTool = *sim->tools[k];
        // Here the id is the index into the simulation's tool table.
        menuList[ToolsMenu]->AddTool(new Tool(int(k), simTool.Name, simTool.Description,
                                              (simTool.Colour >> 16) & 0xFF, (simTool.Colour >> 8) & 0xFF,
                                              simTool.Colour & 0xFF, simTool.Identifier));
    }

    menuList[ToolsMenu]->AddTool(new WindTool(0, "WIND", "Creates air movement.", 64, 64, 64, "DEFAULT_UI_WIND"));
    menuList[ToolsMenu]->AddTool(new PropertyTool());
    // The sign and sample tools keep working through this model, which is why they are given its
    // pointer.
    menuList[ToolsMenu]->AddTool(new SignTool(this));
    menuList[ToolsMenu]->AddTool(new SampleTool(this));

    struct DecorationEntry
    {
        const char *name;
        int mode;
        const char *description;
        const char *identifier;
    };
    static const DecorationEntry decorations[] = {
        {"ADD", DECO_ADD, "Colour blending: Add.", "DEFAULT_DECOR_ADD"},
        {"SUB", DECO_SUBTRACT, "Colour blending: Subtract.", "DEFAULT_DECOR_SUB"},
        {"MUL", DECO_MULTIPLY, "Colour blending: Multiply.", "DEFAULT_DECOR_MUL"},
        {"DIV", DECO_DIVIDE, "Colour blending: Divide.", "DEFAULT_DECOR_DIV"},
        {"SMDG", DECO_SMUDGE, "Smudge tool, blends surrounding deco together.", "DEFAULT_DECOR_SMDG"},
        {"CLR", DECO_CLEAR, "Erase any set decoration.", "DEFAULT_DECOR_CLR"},
        {"SET", DECO_DRAW, "Draw decoration (No blending).", "DEFAULT_DECOR_SET"},
    };
    for (const DecorationEntry &entry : decorations)
        menuList[DecorationMenu]->AddTool(
            new DecorationTool(ren.get(), entry.mode, entry.name, entry.description, 0, 0, 0, entry.identifier));

    // Sets the colour to itself so that the new decoration tools receive the selector's current
    // colour.
    SetColourSelectorColour(colour);

    // Slots 0 to 3 are left, right, alternate and replace. The lookup works only now that all
    // menus are filled, and a slot is null when its identifier has no tool.
    const char *decoDefaults[4] = {"DEFAULT_DECOR_SET", "DEFAULT_DECOR_CLR", "DEFAULT_UI_SAMPLE", "DEFAULT_PT_NONE"};
    const char *regularDefaults[4] = {"DEFAULT_PT_DUST", "DEFAULT_PT_NONE", "DEFAULT_UI_SAMPLE", "DEFAULT_PT_NONE"};
    for (size_t i = 0; i < 4; i++)
    {
        decoToolset[i] = GetToolFromIdentifier(decoDefaults[i]);
        regularToolset[i] = GetToolFromIdentifier(regularDefaults[i]);
    }
    // Remembered tools take precedence over the defaults; a slot that was empty before keeps the
    // default.
    for (size_t i = 0; i < 4; i++)
        if (!remembered[i].empty())
            regularToolset[i] = GetToolFromIdentifier(remembered[i]);

    lastTool = ActiveSet()[0];
    // -1 means that no menu has been chosen yet. On a later rebuild the open menu stays open.
    if (activeMenu == -1)
        activeMenu = FirstMenu;
    // The old list was cleared with its tools. If favourites is the open menu it is still empty
    // here, and BuildFavoritesMenu fetches the list again.
    toolList = menuList[size_t(activeMenu)]->GetToolList();

    observers.ForEach([this](GameModelObserver *v) {
        v->NotifyMenuListChanged(this);
        v->NotifyToolListChanged(this);
        v->NotifyActiveToolsChanged(this);
        v->NotifyLastToolChanged(this);
    });
    // Runs last because it looks up tools in the finished menus; it also sends the same four
    // notifications once more.
    BuildFavoritesMenu();
}

// Refills the favourites menu from the shared list, in that list's order. It has to be called
// after each change to the list and after each rebuild of the menus.
void GameModel::BuildFavoritesMenu()
{
    if (int(menuList.size()) <= FavouritesMenu)
        return;
    Menu *favourites = menuList[FavouritesMenu];
    favourites->ClearTools();
    // An identifier without a tool is left out of the menu but stays in the stored list, so it
    // shows up again once such a tool exists.
    for (const ByteString &identifier : Favorite::Ref().GetFavoritesList())
        if (Tool *tool = GetToolFromIdentifier(identifier))
            favourites->AddTool(tool);
    // toolList is a copy, so it is taken again when favourites is the menu on show.
    if (activeMenu == FavouritesMenu)
        toolList = favourites->GetToolList();
    observers.ForEach([this](GameModelObserver *v) {
        v->NotifyMenuListChanged(this);
        v->NotifyToolListChanged(this);
        v->NotifyActiveToolsChanged(this);
        v->NotifyLastToolChanged(this);
    });
}

// Replaces the options, deleting the earlier ones, so pointers to those must not be kept. The
// callback is moved into the console option, the only one that uses it.
void GameModel::BuildQuickOptionMenu(std::function<void()> showConsole)
{
    for (QuickOption *option : quickOptions)
        delete option;
    quickOptions.clear();
    quickOptions.push_back(new SandEffectOption(this));
    quickOptions.push_back(new DrawGravOption(this));
    quickOptions.push_back(new DecorationsOption(this));
    quickOptions.push_back(new NGravityOption(this));
    quickOptions.push_back(new AHeatOption(this));
    quickOptions.push_back(new ConsoleShowOption(this, std::move(showConsole)));
    observers.ForEach([this](GameModelObserver *v) { v->NotifyQuickOptionsChanged(this); });
    UpdateQuickOptions();
}

void GameModel::UpdateQuickOptions()
{
    for (QuickOption *option : quickOptions)
        option->Update();
}

// Settings.

void GameModel::SetEdgeMode(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    edgeMode = mode;
    sim->ApplyEdgeMode(mode);
}

bool GameModel::GetPaused() const
{
    return sim->paused != 0;
}

// Unpausing first completes a frame that the particle stepper left half done. With
// debugNextParticle at 120, the slots from 120 on are updated and the frame is closed before
// normal running resumes; otherwise the next frame would start on a field updated only in part.
void GameModel::SetPaused(bool paused)
{
    if (!paused && sim->debugNextParticle > 0)
    {
        const int from = sim->debugNextParticle;
        String line = String::FromParts("Updated particles from #", from, " to end due to unpause");
        sim->UpdateParticleRange(from, MAX_PARTICLES - 1);
        sim->EndFrame();
        sim->debugNextParticle = 0;
        Log(line, false);
    }
    sim->paused = paused ? 1 : 0;
    observers.ForEach([this](GameModelObserver *v) { v->NotifyPausedChanged(this); });
}

bool GameModel::GetDecoration() const
{
    return ren->Decorations != 0;
}

void GameModel::SetDecoration(bool decoration)
{
    // Returning early when nothing changes avoids showing a tip for a setting that already
    // applies.
    if ((ren->Decorations != 0) == decoration)
        return;
    ren->Decorations = decoration ? 1 : 0;
    UpdateQuickOptions();
    SetInfoTip(decoration ? "Decorations Layer: On" : "Decorations Layer: Off");
}

bool GameModel::GetGravityGrid() const
{
    return ren->ShowGravityField;
}

void GameModel::SetGravityGrid(bool gravityGrid)
{
    ren->ShowGravityField = gravityGrid;
    SetInfoTip(gravityGrid ? "Gravity Grid: On" : "Gravity Grid: Off");
}

bool GameModel::GetAHeatEnable() const
{
    return sim->Modes().ambientHeat != 0;
}

void GameModel::SetAHeatEnable(bool enabled)
{
    sim->SetMode(&FieldModes::ambientHeat, enabled ? 1 : 0);
    UpdateQuickOptions();
    SetInfoTip(enabled ? "Ambient Heat: On" : "Ambient Heat: Off");
}

bool GameModel::GetNewtonianGravity() const
{
    return sim->Modes().newtonianGravity;
}

void GameModel::SetNewtonianGravity(bool enabled)
{
    // Only this mode changes; the others are read and handed back as they were.
    FieldModes modes = sim->Modes();
    modes.newtonianGravity = enabled;
    sim->SetModes(modes, GravityRestart::Always);
    SetInfoTip(enabled ? "Newtonian Gravity: On" : "Newtonian Gravity: Off");
    UpdateQuickOptions();
}

bool GameModel::GetBrokenState() const
{
    return sim->brokenState;
}

void GameModel::SetBrokenState(bool enabled)
{
    sim->brokenState = enabled;
    UpdateQuickOptions();
    SetInfoTip(enabled ? "Broken state: On" : "Broken state: Off");
}

// Adds to the pending count instead of setting it, so two requests made before the next frame give
// two frames.
void GameModel::FrameStep(int frames)
{
    sim->framesToRender += frames;
}

// Zoom.

void GameModel::SetZoomEnabled(bool enabled)
{
    ren->ZoomEnabled = enabled;
    observers.ForEach([this](GameModelObserver *v) { v->NotifyZoomChanged(this); });
}

bool GameModel::GetZoomEnabled() const
{
    return ren->ZoomEnabled;
}

void GameModel::SetZoomPosition(ui::Point position)
{
    ren->ZoomSourceX = position.x;
    ren->ZoomSourceY = position.y;
    observers.ForEach([this](GameModelObserver *v) { v->NotifyZoomChanged(this); });
}

ui::Point GameModel::GetZoomPosition() const
{
    return ui::Point(ren->ZoomSourceX, ren->ZoomSourceY);
}

void GameModel::SetZoomWindowPosition(ui::Point position)
{
    ren->ZoomWindowX = position.x;
    ren->ZoomWindowY = position.y;
    observers.ForEach([this](GameModelObserver *v) { v->NotifyZoomChanged(this); });
}

ui::Point GameModel::GetZoomWindowPosition() const
{
    return ui::Point(ren->ZoomWindowX, ren->ZoomWindowY);
}

void GameModel::SetZoomSize(int size)
{
    ren->ZoomSourceSize = size;
    observers.ForEach([this](GameModelObserver *v) { v->NotifyZoomChanged(this); });
}

int GameModel::GetZoomSize() const
{
    return ren->ZoomSourceSize;
}

void GameModel::SetZoomFactor(int factor)
{
    // The factor divides window points back into field points.
    if (factor >= 1)
        ren->ZoomFactor = factor;
    // Sent even when the factor was refused; observers then read the old factor again.
    observers.ForEach([this](GameModelObserver *v) { v->NotifyZoomChanged(this); });
}

int GameModel::GetZoomFactor() const
{
    return ren->ZoomFactor;
}

// Tells whether a window point lies in the magnified picture, whose side is the source size times
// the factor: 32 field points at factor 8 make 256 pixels. The product is taken in 64 bits so that
// it cannot overflow.
bool GameModel::MouseInZoom(ui::Point position) const
{
    if (!ren->ZoomEnabled || ren->ZoomFactor < 1)
        return false;
    const int64_t extent = int64_t(ren->ZoomSourceSize) * ren->ZoomFactor;
    return position.x >= ren->ZoomWindowX && position.x <= ren->ZoomWindowX + extent &&
           position.y >= ren->ZoomWindowY && position.y <= ren->ZoomWindowY + extent;
}

// Turns a point in the zoom window into the field point shown there, and returns others unchanged.
// With the window at 400, 0, the source at 100, 50 and factor 8, the point 420, 17 becomes 20 / 8
// + 100 = 102 and 17 / 8 + 50 = 52. MouseInZoom refuses a factor below 1, so the division is never
// by zero.
ui::Point GameModel::AdjustZoomCoords(ui::Point position) const
{
    if (!MouseInZoom(position))
        return position;
    return ui::Point((position.x - ren->ZoomWindowX) / ren->ZoomFactor + ren->ZoomSourceX,
                     (position.y - ren->ZoomWindowY) / ren->ZoomFactor + ren->ZoomSourceY);
}

// Decoration colour and presets.

void GameModel::SetColourSelectorColour(ui::Colour newColour)
{
    colour = newColour;
    if (int(menuList.size()) > DecorationMenu)
        for (Tool *tool : menuList[DecorationMenu]->GetToolList())
            if (auto *deco = dynamic_cast<DecorationTool *>(tool))
            {
                deco->Red = colour.red;
                deco->Green = colour.green;
                deco->Blue = colour.blue;
                deco->Alpha = colour.alpha;
            }
    observers.ForEach([this](GameModelObserver *v) { v->NotifyColourSelectorColourChanged(this); });
}

void GameModel::SetColourSelectorVisibility(bool visible)
{
    if (colourSelector == visible)
        return;
    colourSelector = visible;
    observers.ForEach([this](GameModelObserver *v) { v->NotifyColourSelectorVisibilityChanged(this); });
}

// Accepts -1 for no preset, or an index into colourPresets. The stored number is one higher, so 0
// means none and preset 2 is stored as 3.
void GameModel::SetActiveColourPreset(int preset)
{
    if (preset < -1 || preset >= int(colourPresets.size()))
        return;
    // Choosing the active preset a second time picks the plain drawing tool for the left slot.
    if (unsigned(preset + 1) == activeColourPreset)
    {
        ActiveSet()[0] = GetToolFromIdentifier("DEFAULT_DECOR_SET");
        observers.ForEach([this](GameModelObserver *v) { v->NotifyActiveToolsChanged(this); });
    }
    else
        activeColourPreset = unsigned(preset + 1);
    observers.ForEach([this](GameModelObserver *v) { v->NotifyColourActivePresetChanged(this); });
}

// Overwrites the active preset, and does nothing when none is active. The stored number starts at
// 1, hence the subtraction.
void GameModel::SetPresetColour(ui::Colour newColour)
{
    if (activeColourPreset == 0 || activeColourPreset > colourPresets.size())
        return;
    colourPresets[activeColourPreset - 1] = newColour;
    observers.ForEach([this](GameModelObserver *v) { v->NotifyColourPresetsChanged(this); });
}

// The current save.

void GameModel::ApplySave(GameSave *save)
{
    // A load can pause the game but does not resume it: the result is paused if either the game or
    // the save was.
    SetPaused(sim->paused || save->paused);
    sim->LoadOptions(save);
    sim->Clear();
    // Fire glow and persistence belong to the renderer, so clearing the simulation does not remove
    // them.
    ren->ClearFireAndPersistence();
}

namespace
{
// A save's modes and particles are known only once its bytes are read. The game reads its own copy, once,
// as it takes the save in; the caller's save stays as it was (a save a browser holds collapsed is not
// expanded by being opened). A save that cannot be read throws here, before anything has changed.
void ExpandSave(GameSave *save)
{
    if (save && save->NeedsExpand())
        save->Expand();
}
}

// The field and its modes as they were before a save was applied, to go back to when the save's
// particles cannot be loaded after all.
struct GameModel::FieldBefore
{
    std::unique_ptr<Snapshot> field;
    bool paused;
    FieldModes modes;
};

// Takes a full snapshot, so it must run before ApplySave empties the field.
std::unique_ptr<GameModel::FieldBefore> GameModel::KeepField()
{
    auto kept = std::make_unique<FieldBefore>();
    kept->field = sim->TakeSnapshot();
    kept->paused = GetPaused();
    kept->modes = sim->Modes();
    return kept;
}

// Undoes ApplySave: the pause state and modes go back first, and the particles are laid over them
// last.
void GameModel::RestoreField(const FieldBefore &kept)
{
    SetPaused(kept.paused);
    sim->SetModes(kept.modes, GravityRestart::Always);
    if (kept.field)
        sim->RestoreSnapshot(*kept.field);
}

// Loads an expanded save all or nothing: false means that the earlier field and modes have been
// put back, and the caller then restores its own records. A return value of 0 from the simulation
// means success.
bool GameModel::LoadCurrent(GameSave *gameSave)
{
    std::unique_ptr<FieldBefore> kept = KeepField();
    ApplySave(gameSave);
    if (sim->LoadFromSaveAtOrigin(gameSave, true) == 0)
        return true;
    RestoreField(*kept);
    return false;
}

// Makes a save current and loads it. The caller keeps its object, because the model works on a
// copy. Passing the current save itself loads it again without copying, and null drops the current
// save while the field stays as it is.
void GameModel::SetSave(SaveInfo *save)
{
    std::unique_ptr<SaveInfo> copy;
    if (save && save != currentSave.get())
        copy = std::make_unique<SaveInfo>(*save);
    // Comes before any member changes, so an unreadable save throws with the model still as it
    // was.
    ExpandSave(copy ? copy->GetGameSave() : save ? save->GetGameSave() : nullptr);
    // Kept until the load has succeeded: a save that fails leaves the previous record and file current.
    std::unique_ptr<SaveInfo> previousSave;
    // A save takes the place of an opened file; SetSaveFile does the reverse.
    std::unique_ptr<SaveFile> previousFile = std::move(currentFile);
    if (save != currentSave.get())
    {
        previousSave = std::move(currentSave);
        currentSave = std::move(copy);
    }
    if (currentSave && currentSave->GetGameSave())
    {
        GameSave *gameSave = currentSave->GetGameSave();
        if (!LoadCurrent(gameSave))
        {
            if (previousSave)
                currentSave = std::move(previousSave);
            currentFile = std::move(previousFile);
            throw GameModelException("The save's particles could not be loaded");
        }
        // A reference into the model's copy, so what is filled in below stays with the current
        // save.
        Json::Value &authors = gameSave->authors;
        // Without author data, a record is made from the save's own details, so that later work
        // based on it can name its source.
        if (!authors.isObject() || authors.empty())
        {
            authors = Json::Value(Json::objectValue);
            authors["type"] = "save";
            authors["id"] = currentSave->GetID();
            authors["username"] = currentSave->GetUsername();
            authors["title"] = currentSave->GetName().ToUtf8();
            authors["description"] = currentSave->GetDescription().ToUtf8();
            authors["published"] = int(currentSave->GetPublished());
            authors["date"] = currentSave->date;
        }
        else
        {
            const Json::Value &id = authors["id"];
            // A missing or non-integer id counts as 0. Both 0 and -1 mean that the save had no id
            // when it was written, so the current one is filled in; any other id, say 77, is left
            // alone.
            const int64_t value = id.isIntegral() ? id.asInt64() : 0;
            if (value == 0 || value == -1)
                authors["id"] = currentSave->GetID();
        }
        client.OverwriteAuthorInfo(authors);
    }
    observers.ForEach([this](GameModelObserver *v) { v->NotifySaveChanged(this); });
    UpdateQuickOptions();
}

// Works like SetSave for a file on disk: copy, expand, load, and go back on failure. The author
// data is passed on as the file has it, because a file has no save id to fill in.
void GameModel::SetSaveFile(SaveFile *file)
{
    std::unique_ptr<SaveFile> copy;
    if (file && file != currentFile.get())
        copy = std::make_unique<SaveFile>(*file);
    // As in SetSave, a failure to expand must come before any member is touched.
    ExpandSave(copy ? copy->GetGameSave() : file ? file->GetGameSave() : nullptr);
    std::unique_ptr<SaveFile> previousFile;
    std::unique_ptr<SaveInfo> previousSave = std::move(currentSave);
    if (file != currentFile.get())
    {
        previousFile = std::move(currentFile);
        currentFile = std::move(copy);
    }
    if (currentFile && currentFile->GetGameSave())
    {
        GameSave *gameSave = currentFile->GetGameSave();
        if (!LoadCurrent(gameSave))
        {
            if (previousFile)
                currentFile = std::move(previousFile);
            currentSave = std::move(previousSave);
            throw GameModelException("The save's particles could not be loaded");
        }
        client.OverwriteAuthorInfo(gameSave->authors);
    }
    observers.ForEach([this](GameModelObserver *v) { v->NotifySaveChanged(this); });
    UpdateQuickOptions();
}

// Empties the field and resets the four modes named here; Newtonian gravity and ambient heat keep
// their settings, since the modes start from a copy of the current ones.
void GameModel::ClearSimulation()
{
    FieldModes modes = sim->Modes();
    modes.gravityMode = 0;
    modes.airMode = 0;
    modes.legacyHeat = 0;
    modes.waterEqualisation = 0;
    sim->SetModes(modes);
    // The preferred edge mode, border walls included.
    sim->ApplyEdgeMode(edgeMode);
    sim->Clear();
    ren->ClearFireAndPersistence();
    client.ClearAuthorInfo();
    observers.ForEach([this](GameModelObserver *v) { v->NotifySaveChanged(this); });
    UpdateQuickOptions();
}

void GameModel::SetUndoHistoryLimit(unsigned int limit)
{
    undoHistoryLimit = std::min(limit, MaxUndoHistory);
}

// Takes ownership of the pointer and deletes the previous clipboard; null empties it. The pointer
// already held must not be passed in, because reset would delete it and keep the dangling address.
void GameModel::SetClipboard(GameSave *save)
{
    clipboard.reset(save);
}

// Unlike SetClipboard this copies, so the caller keeps its save. The copy is expanded before it
// replaces the old one, so a save that cannot be read leaves the previous one in place. Null
// clears it.
void GameModel::SetPlaceSave(GameSave *save)
{
    if (save != placeSave.get())
    {
        std::unique_ptr<GameSave> copy = save ? std::make_unique<GameSave>(*save) : nullptr;
        ExpandSave(copy.get());
        placeSave = std::move(copy);
    }
    observers.ForEach([this](GameModelObserver *v) { v->NotifyPlaceSaveChanged(this); });
}

// The model owns the notification from here on; RemoveNotification deletes it.
void GameModel::AddNotification(Notification *notification)
{
    notifications.push_back(notification);
    observers.ForEach([this](GameModelObserver *v) { v->NotifyNotificationsChanged(this); });
}

void GameModel::RemoveNotification(Notification *notification)
{
    // Searches by address, so a pointer that is not in the list is neither followed nor deleted.
    // After a match the caller's pointer is dangling.
    auto it = std::find(notifications.begin(), notifications.end(), notification);
    if (it != notifications.end())
    {
        delete *it;
        notifications.erase(it);
    }
    observers.ForEach([this](GameModelObserver *v) { v->NotifyNotificationsChanged(this); });
}

// Log and tips.

void GameModel::Log(String message, bool print)
{
    consoleLog.push_front(message);
    if (consoleLog.size() > size_t(LogLines))
        consoleLog.pop_back();
    observers.ForEach([this, &message](GameModelObserver *v) { v->NotifyLogChanged(this, message); });
    if (print)
    {
        ByteString bytes;
        try
        {
            bytes = message.ToUtf8();
        }
        catch (const ConversionError &)
        {
            // Only the printed copy falls back to this text; the console and the observers have
            // already received the original message.
            bytes = "(unprintable line)";
        }
        ::Log(LogStream::Output, bytes);
    }
}

// Notifies even when the text is the same, so a repeated tip is announced again.
void GameModel::SetInfoTip(String text)
{
    infoTip = std::move(text);
    observers.ForEach([this](GameModelObserver *v) { v->NotifyInfoTipChanged(this); });
}

void GameModel::SetToolTip(String text)
{
    toolTip = std::move(text);
    observers.ForEach([this](GameModelObserver *v) { v->NotifyToolTipChanged(this); });
}
