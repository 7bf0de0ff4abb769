#pragma once
// The window of the game screen. It draws the field through the model's renderer every frame, lays the
// tool feedback and the HUD over it, and turns the mouse and keys into drawing. Every raw input event
// goes to the controller first: a false answer swallows the event, so the window's own dispatch does not
// run. The model tells it of every change through the notifications below, which it reads back through
// the model's getters.
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/String.h"
#include "game/model/GameModelObserver.h"
#include "sim/Simulation.h"
#include "ui/Colour.h"
#include "ui/Point.h"
#include "ui/Window.h"

class GameController;
class GameModel;
class Renderer;
class Brush;
class Tool;
class ToolButton;
class ImageBuffer;
class SplitButton;
namespace ui
{
class Button;
}

class GameView : public ui::Window, public GameModelObserver
{
public:
    enum DrawMode
    {
        DrawPoints = 0,
        DrawLine = 1,
        DrawRect = 2,
        DrawFill = 3,
    };
    enum SelectMode
    {
        SelectNone = 0,
        SelectStamp = 1,
        SelectCopy = 2,
        SelectCut = 3,
        SelectPlace = 4,
    };

    static constexpr int FieldWidth = 612;
    static constexpr int FieldHeight = 384;
    static constexpr int MaxLogEntries = 20;
    // The first row of the bottom bar: a placement released on it places nothing.
    static constexpr int WindowBottomBar = 408;

    GameView();
    ~GameView() override;

    // The actions of the bars' buttons and the quick options' listener.
    class ToolAction;
    class MenuAction;
    class OptionAction;
    class OptionListener;

    void AttachController(GameController *controller_) { controller = controller_; }
    // Without a model the view lets go of everything the model owned (renderer, brush, tools).
    void SetModel(GameModel *model_);

    // Window pixels of the cursor, as the engine last reported it to this window.
    ui::Point GetMousePosition() const { return currentMouse; }
    void SetSample(const FieldSample &sample_) { sample = sample_; }
    const FieldSample &GetSample() const { return sample; }
    bool IsSelecting() const { return selectMode != SelectNone; }
    // The zoom window follows the cursor until a click fixes it.
    bool IsPositioningZoom() const { return zoomEnabled && !zoomCursorFixed; }
    // The zoom window turns on and follows the cursor.
    void ToggleZoomOn();
    // The brush's size, or the zoom window's while it follows the cursor, by delta steps (a part of the
    // size each when logarithmic).
    void AdjustCursorSize(int delta, bool logarithmic);
    void BeginStampSelection();
    // Stamp, copy or cut: the next drag picks the region.
    void EnterRegionMode(SelectMode mode);
    // No region picked and no selection mode.
    void ClearSelection();
    // The placement save the model just took follows the cursor from where it is.
    void StartPlacingAtCursor();
    // Moves the placement save; its offset keeps the sum of the moves the model made.
    void NudgePlacement(ui::Point move);
    SelectMode GetSelectMode() const { return selectMode; }
    ui::Point GetPlaceSaveOffset() const { return placeSaveOffset; }
    const ImageBuffer *GetPlaceSaveThumb() const { return placeSaveThumb.get(); }
    DrawMode GetDrawMode() const { return drawMode; }
    // The press point of the line or box being drawn, in window pixels.
    ui::Point GetDrawPoint1() const { return drawPoint1; }
    bool GetDrawSnap() const { return drawSnap; }
    int GetToolIndex() const { return toolIndex; }
    bool IsMouseDown() const { return isMouseDown; }
    void SetDebugHUD(bool mode);
    bool GetDebugHUD() const { return showDebug; }
    void SetHudEnable(bool enabled) { showHud = enabled; }
    bool GetHudEnable() const { return showHud; }
    // The menu that was open before the decoration menu.
    int GetLastMenu() const { return lastMenu; }
    int GetIntroText() const { return introText; }
    void SetIntroText(int presence) { introText = presence; }
    const std::deque<std::pair<String, int>> &GetLogEntries() const { return logEntries; }
    String GetInfoTip() const { return infoTip; }
    String GetButtonTip() const { return buttonTip; }
    String GetBottomToolTip() const { return toolTip; }

    // The texts of the top right corner as the next frame draws them (empty without a HUD line).
    String SampleText() const;
    String DebugSampleText() const;
    String FrameRateText() const;

    // Screenshots: the next drawn frame is written to the first free "screenshot_NNNNNN.png" of the
    // working directory. The path of the last one written (empty before the first).
    void RequestScreenshot() { screenshotRequested = true; }
    const ByteString &GetLastScreenshot() const { return lastScreenshot; }
    // On: every drawn frame goes to recordings/<folder>/frame_NNNNNN.ppm. Returns the folder number, 0
    // when off, declined or when the folder cannot be made (the error goes to the log).
    int Record(bool on);
    bool IsRecording() const { return recording; }
    // Asked before a recording starts; by default a prompt that waits for the answer.
    std::function<bool()> confirmRecording;
    // The keyboard's modifier bits as the window system has them (the main loop's key modifier flags);
    // unset, the view goes by the modifier keys it saw pressed itself.
    std::function<int()> modifierState;

    // Snapped end points of lines (horizontal, vertical or diagonal) and of boxes (squares).
    static ui::Point LineSnapCoords(ui::Point point1, ui::Point point2);
    static ui::Point RectSnapCoords(ui::Point point1, ui::Point point2);

    void EnableShiftBehaviour();
    void DisableShiftBehaviour();
    void EnableCtrlBehaviour();
    void DisableCtrlBehaviour();
    void EnableAltBehaviour();
    void DisableAltBehaviour();

    const std::vector<ToolButton *> &GetToolButtons() const { return toolButtons; }
    const std::vector<ui::Button *> &GetMenuButtons() const { return menuButtons; }
    const std::vector<ui::Button *> &GetQuickOptionButtons() const { return quickOptionButtons; }
    void UpdateToolButtonScroll();
    // A tool button was clicked; its selection state names the slot.
    void ToolClicked(ToolButton *button, Tool *tool);
    void ShowHint(ui::Point position, String text) override;
    const std::vector<ToolButton *> &GetColourPresetButtons() const { return colourPresetButtons; }
    ui::Button *GetColourPickerButton() const { return colourPickerButton; }
    // A preset button was clicked: it becomes the active preset and its colour the decoration colour.
    void ColourPresetClicked(int preset, ui::Colour colour);
    // The 26 x 14 picture of a decoration tool of the mode (0 set .. 6 smudge) painting with the colour.
    static std::unique_ptr<ImageBuffer> DecorationIcon(int mode, int r, int g, int b, int a);
    // The two tool tips of the save button, by who is logged in, Ctrl and whose save is open.
    void SetSaveButtonTooltips();

    // The bottom bar, for tests and the window cases.
    SplitButton *GetSaveButton() const { return saveSimulationButton; }
    SplitButton *GetLoginButton() const { return loginButton; }
    ui::Button *GetSearchButton() const { return searchButton; }
    ui::Button *GetReloadButton() const { return reloadButton; }
    ui::Button *GetUpVoteButton() const { return upVoteButton; }
    ui::Button *GetDownVoteButton() const { return downVoteButton; }
    ui::Button *GetTagButton() const { return tagSimulationButton; }
    ui::Button *GetPauseButton() const { return pauseButton; }
    const std::vector<ui::Button *> &GetNotificationButtons() const { return notificationComponents; }

    // Model notifications.
    void NotifySimulationChanged(GameModel *sender) override;
    void NotifyRendererChanged(GameModel *sender) override;
    void NotifyPausedChanged(GameModel *sender) override;
    void NotifySaveChanged(GameModel *sender) override;
    void NotifyBrushChanged(GameModel *sender) override;
    void NotifyMenuListChanged(GameModel *sender) override;
    void NotifyToolListChanged(GameModel *sender) override;
    void NotifyActiveToolsChanged(GameModel *sender) override;
    void NotifyLastToolChanged(GameModel *sender) override;
    void NotifyUserChanged(GameModel *sender) override;
    void NotifyZoomChanged(GameModel *sender) override;
    void NotifyColourSelectorVisibilityChanged(GameModel *sender) override;
    void NotifyColourSelectorColourChanged(GameModel *sender) override;
    void NotifyColourPresetsChanged(GameModel *sender) override;
    void NotifyColourActivePresetChanged(GameModel *sender) override;
    void NotifyPlaceSaveChanged(GameModel *sender) override;
    void NotifyNotificationsChanged(GameModel *sender) override;
    void NotifyQuickOptionsChanged(GameModel *sender) override;
    void NotifyLogChanged(GameModel *sender, String entry) override;
    void NotifyInfoTipChanged(GameModel *sender) override;
    void NotifyToolTipChanged(GameModel *sender) override;

    // Raw input: the controller sees it first.
    void DispatchMouseMove(int x, int y, int dx, int dy) override;
    void DispatchMouseDown(int x, int y, int button) override;
    void DispatchMouseUp(int x, int y, int button) override;
    void DispatchMouseWheel(int x, int y, int delta) override;
    void DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    void DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    // The tick ends with the controller's frame update; the draw with its frame hook.
    void DispatchTick(float dt) override;
    void DispatchDraw() override;

protected:
    void OnDraw() override;
    void OnTick(float dt) override;
    void OnBlur() override;
    void OnMouseMove(int x, int y, int dx, int dy) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMouseWheel(int x, int y, int delta) override;
    void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

private:
    void BuildBottomBar();
    std::unique_ptr<ImageBuffer> ToolIcon(GameModel *sender, Tool *tool);
    void ShowColourPresetSelection(GameModel *sender);
    void ClearPresetButtons();
    void ShowNoVotes();
    // The save and open buttons' look and tips while Ctrl is held (or not).
    void ShowCtrlLook(bool ctrl);
    // A failure the player asked for by a key: into the log shown on the field.
    void SayOnScreen(const String &message);
    // A window point clamped to the field, through the zoom window when it magnifies that point.
    ui::Point PointTranslate(ui::Point point) const;
    void UpdateDrawMode();
    void UpdateToolStrength();
    // The top-left field corner of the placement picture centred on the point, inside the field; round
    // moves it by that much before it is rounded down to a cell corner (0: not rounded).
    ui::Point PlacementCorner(ui::Point centre, int round) const;
    // A left release with both corners set: copy, cut, stamp or place.
    void FinishRegion(int releaseY);
    // The bottom tool tip of a link sign under the cursor.
    void ShowSignHint();
    // The release's part of a drawing: the line, box, fill or last points at the release point.
    void FinishDrawing(ui::Point point);
    void DrawBrushFeedback(Renderer *ren);
    void DrawRegionShade(Renderer *ren);
    void DrawHud();
    void WriteScreenshot(Renderer *ren);
    void WriteRecordedFrame(Renderer *ren);
    void ClearToolButtons();
    void ClearButtons(std::vector<ui::Button *> &buttons);
    // Buttons whose action is still running when their list is rebuilt are deleted after the event.
    void Retire(ui::Component *component);
    void DeleteRetired();

    GameController *controller = nullptr;
    GameModel *model = nullptr;
    Renderer *ren = nullptr;
    Brush *activeBrush = nullptr;

    bool isMouseDown = false;
    bool drawnByMove = false;
    bool zoomEnabled = false;
    bool zoomCursorFixed = false;
    bool mouseInZoom = false;
    bool drawSnap = false;
    bool shiftBehaviour = false;
    bool ctrlBehaviour = false;
    bool altBehaviour = false;
    bool showHud = true;
    bool showDebug = false;
    int delayedActiveMenu = -1;
    bool wallBrush = false;
    bool toolBrush = false;
    bool decoBrush = false;
    bool windTool = false;
    int toolIndex = 0;
    DrawMode drawMode = DrawPoints;
    SelectMode selectMode = SelectNone;
    ui::Point drawPoint1 { 0, 0 };
    ui::Point drawPoint2 { 0, 0 };
    ui::Point currentPoint { 0, 0 };
    ui::Point lastPoint { 0, 0 };
    ui::Point selectPoint1 { 0, 0 };
    ui::Point selectPoint2 { 0, 0 };
    ui::Point currentMouse { 0, 0 };
    ui::Point mousePosition { 0, 0 };
    int lastMenu = -1;
    std::unique_ptr<ImageBuffer> placeSaveThumb;
    ui::Point placeSaveOffset { 0, 0 };
    FieldSample sample{};

    std::deque<std::pair<String, int>> logEntries;
    String buttonTip;
    ui::Point buttonTipPosition { -1, -1 };
    int buttonTipShow = 0;
    bool isButtonTipFadingIn = false;
    String infoTip;
    int infoTipPresence = 0;
    String toolTip;
    int toolTipPresence = 0;
    bool isToolTipFadingIn = false;
    int introText = 2048;
    String introTextMessage;
    bool screenshotRequested = false;
    int screenshotIndex = 0;
    ByteString lastScreenshot;
    bool recording = false;
    int recordingFolder = 0;
    int recordingIndex = 0;

    std::vector<ToolButton *> toolButtons;
    std::vector<Tool *> toolButtonTools;
    std::vector<ui::Button *> menuButtons;
    std::vector<ui::Button *> quickOptionButtons;
    ui::Button *scrollBar = nullptr;
    ui::Button *searchButton = nullptr;
    ui::Button *reloadButton = nullptr;
    SplitButton *saveSimulationButton = nullptr;
    ui::Button *upVoteButton = nullptr;
    ui::Button *downVoteButton = nullptr;
    ui::Button *tagSimulationButton = nullptr;
    ui::Button *clearSimButton = nullptr;
    SplitButton *loginButton = nullptr;
    ui::Button *simulationOptionButton = nullptr;
    ui::Button *displayModeButton = nullptr;
    ui::Button *pauseButton = nullptr;
    ui::Button *colourPickerButton = nullptr;
    std::vector<ui::Button *> notificationComponents;
    std::vector<ToolButton *> colourPresetButtons;
    // Shared with the quick options' listeners, which the options own and may keep past a rebuild.
    std::shared_ptr<bool> quickOptionsAlive = std::make_shared<bool>(true);
    int currentSaveType = 0;
    bool userKnown = false;
    bool saveAllowed = true;
    std::vector<ui::Component *> retired;
};
