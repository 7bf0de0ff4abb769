#pragma once
#include "core/Observers.h"
// The model of the game screen: the interactive Simulation and its Renderer, the tool menus and the
// selected tools, the brushes, the quick options, the decoration colour and its presets, the undo
// history's containers, the current save, the log and the tips. Settings are read from the preferences
// when it is made and written back when it goes. Views register as observers and are told of every
// change through a GameModelObserver notification named for it. Main thread only.
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "client/Client.h"
#include "core/String.h"
#include "ui/Colour.h"
#include "ui/Point.h"

class Simulation;
class Renderer;
class Brush;
class Tool;
class Menu;
class QuickOption;
class GameModelObserver;
class GameSave;
class SaveInfo;
class SaveFile;
class Snapshot;
class Notification;

class GameModelException : public std::exception
{
public:
    explicit GameModelException(String message_);
    const char *what() const noexcept override { return utf8.c_str(); }
    String Message() const { return message; }

private:
    String message;
    ByteString utf8;
};

class GameModel
{
public:
    static constexpr int MenuCount = 16;
    static constexpr int DecorationMenu = 15;
    static constexpr int FavouritesMenu = 14;
    static constexpr int ToolsMenu = 13;
    static constexpr int LifeMenu = 12;
    static constexpr int FirstMenu = 8;
    static constexpr int LogLines = 100;
    static constexpr unsigned MaxUndoHistory = 200;

    // Preferences are read from and written to the given client (the process-wide one by default).
    explicit GameModel(Client &client = Client::Instance());
    GameModel(const GameModel &) = delete;
    GameModel &operator=(const GameModel &) = delete;
    ~GameModel();

    // Observers, told of everything once when added.
    void AddObserver(GameModelObserver *observer);

    Simulation *GetSimulation() { return sim.get(); }
    Renderer *GetRenderer() { return ren.get(); }
    User GetUser() const { return currentUser; }
    void SetUser(User user);

    // Brushes.
    Brush *GetBrush();
    std::vector<Brush *> GetBrushList();
    int GetBrushID() const { return currentBrush; }
    void SetBrushID(unsigned int index);
    float GetToolStrength() const { return toolStrength; }
    void SetToolStrength(float value) { toolStrength = value; }

    // Tools and menus. Slots 0..3; any other slot reads as empty and is not stored.
    Tool *GetActiveTool(int slot) const;
    void SetActiveTool(int slot, Tool *tool);
    Tool *GetLastTool() const { return lastTool; }
    void SetLastTool(Tool *tool);
    int GetActiveMenu() const { return activeMenu; }
    // An index outside the menu list is refused (nothing changes).
    void SetActiveMenu(int menu);
    std::vector<Tool *> GetToolList() const { return toolList; }
    std::vector<Menu *> GetMenuList() const;
    std::vector<Tool *> GetUnlistedTools() const;
    std::vector<QuickOption *> GetQuickOptions() const { return quickOptions; }
    Tool *GetElementTool(int elementID) const;
    Tool *GetToolFromIdentifier(const ByteString &identifier) const;
    void BuildMenus();
    void BuildFavoritesMenu();
    // The console option calls showConsole when performed (and does nothing when it is empty).
    void BuildQuickOptionMenu(std::function<void()> showConsole);
    void UpdateQuickOptions();

    // Settings fronted for the screen.
    int GetEdgeMode() const { return edgeMode; }
    // A mode other than 0, 1 or 2 is refused.
    void SetEdgeMode(int mode);
    bool GetPaused() const;
    void SetPaused(bool paused);
    bool GetDecoration() const;
    void SetDecoration(bool decoration);
    bool GetGravityGrid() const;
    void SetGravityGrid(bool gravityGrid);
    bool GetAHeatEnable() const;
    void SetAHeatEnable(bool enabled);
    bool GetNewtonianGravity() const;
    void SetNewtonianGravity(bool enabled);
    bool GetBrokenState() const;
    void SetBrokenState(bool enabled);
    void FrameStep(int frames);

    // Zoom, kept in the renderer.
    void SetZoomEnabled(bool enabled);
    bool GetZoomEnabled() const;
    void SetZoomPosition(ui::Point position);
    ui::Point GetZoomPosition() const;
    void SetZoomWindowPosition(ui::Point position);
    ui::Point GetZoomWindowPosition() const;
    void SetZoomSize(int size);
    int GetZoomSize() const;
    void SetZoomFactor(int factor);
    int GetZoomFactor() const;
    bool MouseInZoom(ui::Point position) const;
    ui::Point AdjustZoomCoords(ui::Point position) const;

    // Decoration colour and presets.
    ui::Colour GetColourSelectorColour() const { return colour; }
    void SetColourSelectorColour(ui::Colour colour);
    bool GetColourSelectorVisibility() const { return colourSelector; }
    void SetColourSelectorVisibility(bool visible);
    std::vector<ui::Colour> GetColourPresets() const { return colourPresets; }
    int GetActiveColourPreset() const { return int(activeColourPreset) - 1; }
    void SetActiveColourPreset(int preset);
    void SetPresetColour(ui::Colour colour);

    // The current save (an online record or a local file, never both), copies owned by the model. Making
    // one current loads it into the field with its modes; a save whose bytes cannot be read throws
    // (std::exception) before anything has changed.
    SaveInfo *GetSave() const { return currentSave.get(); }
    SaveFile *GetSaveFile() const { return currentFile.get(); }
    // Each keeps a copy, and reads its bytes: a ParseException for a save that cannot be read leaves
    // everything as it was. The caller's save is left as it is (collapsed or not).
    void SetSave(SaveInfo *save);
    void SetSaveFile(SaveFile *file);
    void ClearSimulation();
    // Votes on the current online save (1 up, anything else down); a refused vote throws
    // GameModelException and leaves the record as it was. Nothing without a current save.
    void SetVote(int direction);

    // Undo history containers; the controller keeps and deletes the snapshots.
    std::deque<Snapshot *> GetHistory() const { return history; }
    void SetHistory(std::deque<Snapshot *> newHistory) { history = std::move(newHistory); }
    int GetHistoryPosition() const { return historyPosition; }
    void SetHistoryPosition(int position) { historyPosition = position; }
    Snapshot *GetRedoHistory() const { return redoHistory; }
    void SetRedoHistory(Snapshot *snapshot) { redoHistory = snapshot; }
    unsigned int GetUndoHistoryLimit() const { return undoHistoryLimit; }
    // Values above the limit become the limit.
    void SetUndoHistoryLimit(unsigned int limit);

    GameSave *GetClipboard() const { return clipboard.get(); }
    // Takes the save over.
    void SetClipboard(GameSave *save);
    GameSave *GetPlaceSave() const { return placeSave.get(); }
    // Keeps a copy, read from its bytes (as SetSave); a save that cannot be read leaves the place save.
    void SetPlaceSave(GameSave *save);

    std::vector<Notification *> GetNotifications() const { return notifications; }
    // Takes the notification over.
    void AddNotification(Notification *notification);
    // Deletes it when it is listed.
    void RemoveNotification(Notification *notification);

    // Newest first, at most LogLines; print also logs the line on the output stream (core/Log.h).
    void Log(String message, bool print);
    std::deque<String> GetLog() const { return consoleLog; }
    String GetInfoTip() const { return infoTip; }
    void SetInfoTip(String text);
    String GetToolTip() const { return toolTip; }
    void SetToolTip(String text);

private:
    void ApplySave(GameSave *save);
    struct FieldBefore;
    std::unique_ptr<FieldBefore> KeepField();
    void RestoreField(const FieldBefore &kept);
    // Applies the save to the field; false, with the field and its modes as they were, when its particles
    // cannot be loaded.
    bool LoadCurrent(GameSave *gameSave);
    void LoadBrushFiles();
    void WritePreferences();
    void DeleteMenus();
    std::vector<Tool *> &ActiveSet() { return decorationMenuActive ? decoToolset : regularToolset; }
    const std::vector<Tool *> &ActiveSet() const { return decorationMenuActive ? decoToolset : regularToolset; }

    Client &client;
    std::vector<Notification *> notifications;
    std::unique_ptr<GameSave> clipboard;
    std::unique_ptr<GameSave> placeSave;
    std::deque<String> consoleLog;
    Observers<GameModelObserver> observers;
    std::vector<Tool *> toolList;
    std::vector<Tool *> elementTools;
    std::vector<Tool *> extraElementTools; // owned: tools of enabled elements in no menu
    std::unique_ptr<Simulation> sim;
    std::unique_ptr<Renderer> ren;
    std::vector<Menu *> menuList; // owned
    std::vector<QuickOption *> quickOptions;
    int activeMenu = -1;
    int currentBrush = 0;
    std::vector<std::unique_ptr<Brush>> brushList;
    std::unique_ptr<SaveInfo> currentSave;
    std::unique_ptr<SaveFile> currentFile;
    Tool *lastTool = nullptr;
    bool decorationMenuActive = false;
    std::vector<Tool *> decoToolset = std::vector<Tool *>(4, nullptr);
    std::vector<Tool *> regularToolset = std::vector<Tool *>(4, nullptr);
    User currentUser;
    float toolStrength = 1.0f;
    std::deque<Snapshot *> history;
    Snapshot *redoHistory = nullptr;
    int historyPosition = 0;
    unsigned int undoHistoryLimit = 5;
    unsigned int activeColourPreset = 0;
    std::vector<ui::Colour> colourPresets;
    bool colourSelector = false;
    ui::Colour colour = ui::Colour(255, 0, 0, 255);
    int edgeMode = 0;
    String infoTip;
    String toolTip;
};
