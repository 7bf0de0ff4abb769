#pragma once
// The controller of the game screen, the program's main window. It owns the view, the model, the script
// host and the debug overlays; every raw input event reaching the view comes here first and goes on to
// the script host before the view may handle it. Once per frame it runs the simulation; it follows sign
// links, steers the two stickmen from the keyboard, and hears the client's news. Main thread only.
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "client/Client.h"
#include "core/String.h"
#include "game/controller/KeyBinding.h"
#include "ui/Colour.h"
#include "ui/Point.h"

class GameView;
class GameModel;
class GameScreens;
class ScriptEvents;
class DebugInfo;
class Menu;
class Tool;
class Notification;
class SaveFile;
class SaveInfo;
class GameSave;
struct Matrix2;

class GameController : public ClientListener
{
public:
    // The script host is made by the layer that has one: given the controller and the model, it returns
    // the interpreter. Without a factory every event passes straight through.
    using InterpreterFactory = std::function<std::unique_ptr<ScriptEvents>(GameController *, GameModel *)>;

    // Web host of the service's forum, for thread links on signs.
    static constexpr const char *ForumHost = "sablix.example";

    explicit GameController(InterpreterFactory factory = {}, Client &client = Client::Instance());
    GameController(const GameController &) = delete;
    GameController &operator=(const GameController &) = delete;
    ~GameController() override;

    GameView *GetView() const { return gameView; }
    GameModel *GetModel() const { return gameModel; }
    ScriptEvents *GetScriptInterface() const { return commandInterface.get(); }
    // Takes the screens over (null restores the built-in ones).
    void SetScreens(std::unique_ptr<GameScreens> screens);

    // The caller keeps its object; the model keeps a copy. False after "Cannot open save" was shown.
    bool LoadSaveFile(SaveFile *file);
    bool LoadSave(SaveInfo *save);

    // Raw events from the view; false swallows the event.
    bool MouseMove(int x, int y, int dx, int dy);
    bool MouseDown(int x, int y, int button);
    bool MouseUp(int x, int y, int button, char reason);
    bool MouseWheel(int x, int y, int delta);
    bool KeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    bool KeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    // The rows of one stage of the game screen's key table (GameControllerKeys.cpp), in the order they
    // are tried. Every key the screen answers is a row; only the modifier keys, which change how the
    // view draws, are the view's own.
    static std::span<const KeyBinding> KeyBindings(KeyBinding::Stage stage = KeyBinding::Press);
    // Runs the stage's rows that match the event: the first one, or every one for a stage that passes
    // the key on. False when none does.
    bool RunKeyBindings(KeyBinding::Stage stage, int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    bool MouseTick();
    bool ActiveToolChanged(int selection, Tool *tool);

    // The frame: the simulation step (end of the view's tick) and the frame hook (after its draw).
    void Update();
    void Tick();

    // Index of the sign whose box holds the field point, the one added last first; -1 for none.
    int GetSignAt(int x, int y);

    // Screens and links. Each opener hands the screen to the installed GameScreens; the built-in ones open
    // nothing. The child screens are deleted by Update once they have closed.
    // The online save browser, made once and reused; a non-empty query runs that search.
    void OpenSearch(String query);
    // The preview of that save (date 0 for the newest version); instant opens it as soon as it is loaded.
    void OpenSavePreview(int saveID, int saveDate, bool instant);
    // The preview of the current online save; nothing without one.
    void OpenSavePreview();
    void OpenLocalBrowse();
    void OpenLogin();
    // The logged-in user's profile, or the login screen when nobody is logged in.
    void OpenProfile();
    // The tag editor of the current online save, which it edits; "No save open" without one.
    void OpenTags();
    void OpenOptions();
    void OpenRenderOptions();
    void ShowConsole();
    void HideConsole();
    void OpenColourPicker();
    void OpenStamps();
    void OpenElementSearch();
    // The upload window for the field ("You need to login to upload saves." when nobody is logged in).
    void OpenSaveWindow();
    // Uploads the field over the current online save at once when the user owns it; otherwise as
    // OpenSaveWindow.
    void SaveAsCurrent();
    // Offers to register the program with the desktop.
    void Install();
    // Closes the game screen and starts the updater on the pending update offer.
    void RunUpdater();
    // Closes the game screen when it is on top (the program then ends).
    void Exit();
    // Applies one of the renderer's presets (0..10) and names it in the info tip.
    void LoadRenderPreset(int preset);
    // Starts (after the view's confirmation) or stops frame recording; the recording's id.
    int Record(bool record);
    // The updater's question for an offer: the running version, the offered one and its changelog.
    static String UpdateConfirmationText(const UpdateInfo &info);

    // Forwarders for the view and the script APIs.
    void SetHudEnable(bool enabled);
    bool GetHudEnable() const;
    void SetDebugHUD(bool mode);
    bool GetDebugHUD() const;
    void SetActiveMenu(int menu);
    std::vector<Menu *> GetMenuList() const;
    int GetNumMenus(bool onlyVisible) const;
    Tool *GetActiveTool(int selection) const;
    void SetLastTool(Tool *tool);
    void RebuildFavoritesMenu();
    int GetReplaceModeFlags() const;
    void SetReplaceModeFlags(int flags);
    void SetPaused(bool paused);
    void TogglePaused();
    void FrameStep();
    void SetDecoration(bool decoration);
    void ToggleDecoration();
    void ToggleAHeat();
    bool GetAHeatEnable() const;
    void ToggleNewtonianGravity();
    void ToggleBrokenState();
    void ToggleGravityGrid();
    void SwitchGravity();
    void SetZoomEnabled(bool enabled);
    void SetToolStrength(float value);
    void SetActiveColourPreset(int preset);
    void SetColour(ui::Colour colour);
    void ChangeBrush();
    ByteString ElementResolve(int type, int ctype) const;
    bool IsValidElement(int type) const;
    int ElementPropertyTest(int element, int mask) const;
    String WallName(int type) const;
    String GetSignText(int sign) const;
    static ui::Point NormaliseBlockCoord(ui::Point point);
    void RemoveNotification(Notification *notification);

    // Editing (GameControllerEditing.cpp). Selections are 0..3; a missing tool or brush does nothing.
    void ToolClick(int selection, ui::Point point);
    void DrawPoints(int selection, ui::Point previous, ui::Point point, bool held);
    void DrawLine(int selection, ui::Point point1, ui::Point point2);
    void DrawRect(int selection, ui::Point point1, ui::Point point2);
    void DrawFill(int selection, ui::Point point);
    // Chooses the tool for the selection; the property tool's choice opens its window.
    void SetActiveTool(int selection, Tool *tool);
    void SetActiveToolByIdentifier(int selection, const ByteString &identifier);
    void AdjustZoomSize(int delta, bool logarithmic);
    void SetZoomPosition(ui::Point position);
    bool MouseInZoom(ui::Point position) const;
    // The field point under a window point, through the zoom window when the point lies in it.
    ui::Point PointTranslate(ui::Point point) const;
    void AdjustGridSize(int direction);
    void ResetSpark();
    void ResetAir();
    void InvertAirSim();
    void SwitchAir();
    void AdjustBrushSize(int delta, bool logarithmic, bool xOnly, bool yOnly);
    void SetBrushSize(ui::Point radius);
    // The region is given by its top-left and bottom-right field points.
    void CopyRegion(ui::Point point1, ui::Point point2, bool includePressure);
    void CutRegion(ui::Point point1, ui::Point point2, bool includePressure);
    // Empty on failure, after an error message.
    ByteString StampRegion(ui::Point point1, ui::Point point2, bool includePressure);
    bool LoadClipboard();
    // Keeps a copy of the save.
    void LoadStamp(GameSave *stamp);
    // The translation the placement save reports back.
    ui::Point TranslateSave(ui::Point move);
    void TransformSave(Matrix2 transform);
    void PlaceSave(ui::Point position, bool includePressure);
    void ClearSim();
    // Puts the current save or file back into the field (after an undo snapshot); nothing without one.
    void ReloadSave();
    // Once per save, for a logged-in user and an online save: 1 up, -1 down.
    void Vote(int direction);
    // Saves the field to disk: over the current file as it is (a quick save) or through the save window.
    void OpenLocalSaveWindow(bool asCurrent);
    // A stamp chosen in the stamps browser becomes the placement save (none when it could not be read).
    void OpenStamp(SaveFile *file, bool moveToFront);
    void HistorySnapshot();
    void HistoryRestore();
    void HistoryForward();

    unsigned int GetDebugFlags() const { return debugFlags; }
    void SetDebugFlags(unsigned int flags) { debugFlags = flags; }
    const std::vector<std::unique_ptr<DebugInfo>> &GetDebugInfo() const { return debugInfo; }
    // Appends an overlay, drawn after those added before it.
    void AddDebugInfo(std::unique_ptr<DebugInfo> overlay);

    // ClientListener.
    void NotifyUpdateAvailable(Client *sender) override;
    void NotifyAuthUserChanged(Client *sender) override;
    void NotifyNewNotification(Client *sender, std::pair<String, ByteString> notification) override;

private:
    // Follows the link of the sign, when its text is one; false when it was a link.
    bool FollowSignLink(int sign);

    Client &client;
    bool firstTick = true;
    int foundSignID = -1;
    GameView *gameView = nullptr;
    GameModel *gameModel = nullptr;
    std::unique_ptr<ScriptEvents> commandInterface;
    std::unique_ptr<GameScreens> screens;
    std::vector<std::unique_ptr<DebugInfo>> debugInfo;
    unsigned int debugFlags = 0;
};
