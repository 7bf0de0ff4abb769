// The game view driven through the engine like a person would: mouse drags that draw, the modifier keys
// that pick the drawing mode, the key table, the tool bar's buttons, the HUD line and screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "ScreenFixture.h"
#include "support/core/FileSizeLimit.h"
#include "game/brushes/Brush.h"
#include "game/model/Favorite.h"
#include "game/controller/GameController.h"
#include "game/controller/GameScreens.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "game/tools/Tool.h"
#include "game/view/ToolButton.h"
#include "rendering/Renderer.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "ui/Keys.h"

namespace
{
// Keys that type a character are fed as that character, such as 'z'; these modifier keys type
// none, so the tests need their numeric codes.
constexpr int KeyLCtrl = 0x400000E0;
constexpr int KeyLShift = 0x400000E1;
constexpr int KeyLAlt = 0x400000E2;

// Fixture with a different element on each of the two main mouse buttons: DMND in slot 0 (left)
// and DUST in slot 1 (right). Counting particles by type therefore tells which slot drew them.
class GameViewTest : public gametest::OpenScreenFixture
{
protected:
    // The base SetUp has to come first, because the lines after it already use the model and the
    // controller. The simulation is paused so that a tick does not step the particles between
    // drawing and counting.
    void SetUp() override
    {
        gametest::OpenScreenFixture::SetUp();
        model->SetActiveTool(0, model->GetElementTool(PT_DMND));
        model->SetActiveTool(1, model->GetElementTool(PT_DUST));
        controller->SetPaused(true);
    }

    // Type 0 marks an unused entry of the particle array and is never counted. A negative type,
    // the default, counts every particle in use.
    int Count(int type = -1) const
    {
        int n = 0;
        for (const Particle &p : sim->parts)
            if (p.type && (type < 0 || p.type == type))
                n++;
        return n;
    }
    // The modifiers travel here only as flags on the key event; the modifier keys themselves are
    // not pressed. Tests where a modifier has to shape a mouse stroke feed KeyLCtrl, KeyLShift or
    // KeyLAlt separately and keep it down around the drag.
    void Key(int key, bool shift = false, bool ctrl = false, bool alt = false)
    {
        engine.FeedKeyPress(key, 0, false, shift, ctrl, alt);
        engine.FeedKeyRelease(key, 0, false, shift, ctrl, alt);
    }
    // Moves to the start before pressing, so the cursor is already there when the button goes
    // down. No tick runs in between, so the result comes from the four mouse events alone. Equal
    // points make a plain click.
    void Drag(ui::Point from, ui::Point to, int button = 1)
    {
        engine.FeedMouseMove(from.x, from.y);
        engine.FeedMouseDown(from.x, from.y, button);
        engine.FeedMouseMove(to.x, to.y);
        engine.FeedMouseUp(to.x, to.y, button);
    }
    // Radius 0 is a brush of a single cell, which is what lets the tests expect exact particle
    // counts.
    void SetBrushRadius(int r) { model->GetBrush()->SetRadius(BrushPoint{r, r}); }
};
}

// Runs the same kind of drag with Ctrl or Shift held and tells the shapes apart by the number of
// cells they fill.
TEST_F(GameViewTest, ModifiersChooseTheShapeOfADrag)
{
    struct Case
    {
        const char *name;
        bool shift, ctrl;
        ui::Point from, to;
        // For the box, x runs from 10 to 14 and y from 10 to 12, both ends included: 5 * 3 = 15
        // cells.
        int expected;
    };
    // A box covers both corners; a line from (10, 10) to (20, 10) is eleven cells with a point brush.
    const Case cases[] = {
        { "box", false, true, { 10, 10 }, { 14, 12 }, 15 },
        { "line", true, false, { 10, 10 }, { 20, 10 }, 11 },
    };
    SetBrushRadius(0);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // The modifier's own key event has to reach the view before the drag begins, since the
        // mode is fixed at the mouse press. The flags on each event describe the modifiers as they
        // stand once that event has happened.
        if (c.shift)
            engine.FeedKeyPress(KeyLShift, 0, false, true, c.ctrl, false);
        if (c.ctrl)
            engine.FeedKeyPress(KeyLCtrl, 0, false, c.shift, true, false);
        Drag(c.from, c.to);
        EXPECT_EQ(Count(PT_DMND), c.expected);
        if (c.ctrl)
            engine.FeedKeyRelease(KeyLCtrl, 0, false, c.shift, false, false);
        if (c.shift)
            engine.FeedKeyRelease(KeyLShift, 0, false, false, false, false);
        // With the modifiers up again the view must be back to freehand drawing, or the next case
        // would start in the wrong mode.
        EXPECT_EQ(view->GetDrawMode(), GameView::DrawPoints);
        // Each case counts from an empty field.
        sim->Clear();
    }
}

// Ctrl stays down from the box to the last redo, as it would under a real hand. The count swings
// between 15 and 0: undo, redo by Ctrl+Shift+Z, undo again, redo by Ctrl+Y. The second undo also
// shows that a redone step can be undone once more.
TEST_F(GameViewTest, CtrlZUndoesTheBoxAndBothRedoKeysBringItBack)
{
    SetBrushRadius(0);
    engine.FeedKeyPress(KeyLCtrl, 0, false, false, true, false);
    Drag({ 10, 10 }, { 14, 12 });
    ASSERT_EQ(Count(), 15);
    Key('z', false, true);
    EXPECT_EQ(Count(), 0);
    Key('z', true, true);
    EXPECT_EQ(Count(), 15);
    Key('z', false, true);
    EXPECT_EQ(Count(), 0);
    Key('y', false, true);
    EXPECT_EQ(Count(), 15);
    engine.FeedKeyRelease(KeyLCtrl, 0, false, false, false, false);
}

TEST_F(GameViewTest, TheModeStaysFixedForTheWholeDrag)
{
    SetBrushRadius(0);
    engine.FeedKeyPress(KeyLCtrl, 0, false, false, true, false);
    engine.FeedMouseMove(10, 10);
    engine.FeedMouseDown(10, 10, 1);
    // Ctrl goes up mid-drag: still a box on release.
    engine.FeedKeyRelease(KeyLCtrl, 0, false, false, false, false);
    // The mode was taken when the button went down, so the Ctrl release just before does not alter
    // it.
    EXPECT_EQ(view->GetDrawMode(), GameView::DrawRect);
    engine.FeedMouseMove(12, 12);
    engine.FeedMouseUp(12, 12, 1);
    // A box from (10, 10) to (12, 12) holds 3 * 3 = 9 cells; a freehand stroke or a line with this
    // brush would leave fewer.
    EXPECT_EQ(Count(PT_DMND), 9);
}

TEST_F(GameViewTest, ButtonsPickTheirSlotAndAltPicksTheMiddleOne)
{
    struct Case
    {
        int button;
        bool alt;
        int slot;
    };
    // Button numbers and slots do not run in the same order: button 3 is the right one and uses
    // slot 1, button 2 is the middle one and uses slot 2. With Alt held, both the left and the
    // right button go to slot 2.
    const Case cases[] = { { 1, false, 0 }, { 3, false, 1 }, { 2, false, 2 }, { 3, true, 2 }, { 1, true, 2 } };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " alt " << c.alt);
        if (c.alt)
            engine.FeedKeyPress(KeyLAlt, 0, false, false, false, true);
        engine.FeedMouseMove(50, 50);
        engine.FeedMouseDown(50, 50, c.button);
        // The slot is read while the button is still down, as it belongs to the press in progress.
        EXPECT_EQ(view->GetToolIndex(), c.slot);
        engine.FeedMouseUp(50, 50, c.button);
        if (c.alt)
            engine.FeedKeyRelease(KeyLAlt, 0, false, false, false, false);
    }
    // The right button draws with the right slot's element.
    sim->Clear();
    SetBrushRadius(0);
    // Start and end are the same cell, so a one-cell brush leaves exactly one particle. Finding
    // DUST and no DMND shows that the slot decides the element as well as the reported index.
    Drag({ 30, 30 }, { 30, 30 }, 3);
    EXPECT_EQ(Count(PT_DUST), 1);
    EXPECT_EQ(Count(PT_DMND), 0);
}

// The field is 612 by 384, so x = 615 lies just right of its last column and y = 390 just below
// its last row. The presses must not start a stroke at all, which is why the mouse-down state is
// checked too.
TEST_F(GameViewTest, PressesOutsideTheFieldDrawNothing)
{
    Drag({ 615, 10 }, { 615, 10 });
    Drag({ 10, 390 }, { 10, 390 });
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(view->IsMouseDown());
}

TEST_F(GameViewTest, HeldButtonKeepsDrawingAtItsPointEachFrame)
{
    SetBrushRadius(0);
    model->SetActiveTool(0, model->GetElementTool(PT_DUST));
    engine.FeedMouseMove(100, 100);
    engine.FeedMouseDown(100, 100, 1);
    // The press itself draws, before any tick has run. That has to be established first, so that
    // the particle found after the clear can only come from the tick.
    ASSERT_EQ(Count(), 1);
    // A still cursor keeps drawing: after the field is emptied, the next tick places the dust again.
    sim->Clear();
    ASSERT_EQ(Count(), 0);
    engine.Tick();
    EXPECT_EQ(Count(), 1);
    engine.FeedMouseUp(100, 100, 1);
}

TEST_F(GameViewTest, SpaceTogglesPause)
{
    // The fixture starts paused; the pause is lifted so that the first Space has something to turn
    // on.
    controller->SetPaused(false);
    Key(' ');
    EXPECT_TRUE(model->GetPaused());
    Key(' ');
    EXPECT_FALSE(model->GetPaused());
}

TEST_F(GameViewTest, BrushAndZoomSizesStayInRange)
{
    SetBrushRadius(10);
    engine.FeedMouseMove(100, 100);
    // The wheel steps are far larger than the range, so both ends of the clamp are hit in one
    // event: 10 plus a million stops at 200, and the large negative step stops at 0 instead of
    // going negative.
    engine.FeedMouseWheel(100, 100, 1000000);
    EXPECT_EQ(model->GetBrush()->GetRadius(), (BrushPoint{ 200, 200 }));
    engine.FeedMouseWheel(100, 100, -2000000000);
    EXPECT_EQ(model->GetBrush()->GetRadius(), (BrushPoint{ 0, 0 }));
    // Brackets step by a fifth of the radius.
    SetBrushRadius(50);
    // A fifth of 50 is 10, so one press takes the radius to 60.
    Key(']');
    EXPECT_EQ(model->GetBrush()->GetRadius(), (BrushPoint{ 60, 60 }));

    // Z held: the zoom follows the cursor and the wheel sizes it, within 5..64.
    engine.FeedKeyPress('z', 0, false, false, false, false);
    ASSERT_TRUE(view->IsPositioningZoom());
    engine.FeedMouseWheel(100, 100, 2000000000);
    EXPECT_EQ(model->GetZoomSize(), 64);
    // The factor shrinks as the magnified square grows, keeping the zoom window about 256 pixels
    // wide: 64 * 4 = 256 here, and 5 * 51 = 255 at the smallest size below.
    EXPECT_EQ(model->GetZoomFactor(), 4);
    engine.FeedMouseWheel(100, 100, -2000000000);
    EXPECT_EQ(model->GetZoomSize(), 5);
    EXPECT_EQ(model->GetZoomFactor(), 51);
    engine.FeedKeyRelease('z', 0, false, false, false, false);
    // No click fixed the zoom in place, so letting go of Z takes it away again.
    EXPECT_FALSE(model->GetZoomEnabled());
}

// Columns are start, end, snapped line end and snapped box end. From (0, 0) to (10, 2) the line is
// nearly level and keeps x = 10 with y = 0, while the box becomes a square with the mean side, (10
// + 2) / 2 = 6. For (10, -9) the mean is 9.5, cut to 9, with each axis keeping its sign. Equal
// points have no direction and must come back unchanged.
TEST_F(GameViewTest, SnappingTable)
{
    struct Case
    {
        ui::Point a, b, line, rect;
    };
    const Case cases[] = {
        { { 0, 0 }, { 10, 2 }, { 10, 0 }, { 6, 6 } },
        { { 0, 0 }, { 2, 10 }, { 0, 10 }, { 6, 6 } },
        { { 0, 0 }, { 10, -9 }, { 9, -9 }, { 9, -9 } },
        { { 5, 5 }, { 5, 5 }, { 5, 5 }, { 5, 5 } },
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(GameView::LineSnapCoords(c.a, c.b), c.line);
        EXPECT_EQ(GameView::RectSnapCoords(c.a, c.b), c.rect);
    }
}

TEST_F(GameViewTest, HudReadsTheCellUnderTheCursor)
{
    engine.FeedMouseMove(200, 200);
    engine.Tick();
    // The text is refreshed by the tick, so every change to the cell or the cursor is followed by
    // one before reading it.
    EXPECT_EQ(view->SampleText(), String("Empty, Pressure: 0.00"));
    sim->CreatePartsAt(200, 200, PT_DMND, 0);
    engine.Tick();
    const std::string text = view->SampleText().ToUtf8();
    // rfind with position 0 tests for a prefix. The temperature's digits are left out of the
    // check; only the name before them and the pressure after them are fixed.
    EXPECT_EQ(text.rfind("DMND, Temp: ", 0), 0u) << text;
    EXPECT_NE(text.find(", Pressure: 0.00"), std::string::npos) << text;
    Key('h');
    EXPECT_FALSE(view->GetHudEnable());
}

// Clicks a different tool with each mouse button and checks that the button's state, its border
// colour and the model's slot all agree.
TEST_F(GameViewTest, ToolButtonBordersFollowTheMouseButton)
{
    controller->SetActiveMenu(0);
    engine.Tick(); // the window holds back events for the rest of a frame in which its widgets changed
    ASSERT_GE(view->GetToolButtons().size(), 3u);
    // One button per mouse button: a tool held by two slots shows the first slot's colour.
    ByteString identifier;
    // Looks the button up in the bar as it is now. The identifier is captured by reference, so it
    // must be set before each call, and the lookup is repeated after the click instead of trusting
    // the earlier pointer.
    auto find = [&]() -> ToolButton * {
        for (ToolButton *b : view->GetToolButtons())
            if (b->GetToolIdentifier() == identifier)
                return b;
        return nullptr;
    };
    struct Case
    {
        int mouse;
        int slot;
        ui::Colour border;
    };
    const Case cases[] = { { 1, 0, { 255, 0, 0 } }, { 3, 1, { 0, 0, 255 } }, { 2, 2, { 0, 255, 0 } } };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.mouse);
        // The slot number doubles as the index of the button to click, which gives each case a
        // tool of its own.
        identifier = view->GetToolButtons()[size_t(c.slot)]->GetToolIdentifier();
        ToolButton *button = find();
        ASSERT_NE(button, nullptr);
        const int x = button->position.x + 5, y = button->position.y + 5;
        engine.FeedMouseMove(x, y);
        engine.FeedMouseDown(x, y, c.mouse);
        engine.FeedMouseUp(x, y, c.mouse);
        engine.Tick();
        button = find();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetSelectionState(), c.slot);
        EXPECT_EQ(button->style.borderNormal, c.border);
        ASSERT_NE(model->GetActiveTool(c.slot), nullptr);
        EXPECT_EQ(model->GetActiveTool(c.slot)->GetIdentifier(), identifier);
    }
}

// Names of up to seven characters are shown whole; the eighth letter of "ABCDEFGH" is cut off. The
// buttons are built directly, without a screen around them.
TEST(ToolButton, NamesShadeAndStates)
{
    ToolButton seven(ui::Point(0, 0), ui::Point(30, 18), "ABCDEFG", "X", String());
    EXPECT_EQ(seven.GetDisplayText(), String("ABCDEFG"));
    ToolButton eight(ui::Point(0, 0), ui::Point(30, 18), "ABCDEFGH", "X", String());
    EXPECT_EQ(eight.GetDisplayText(), String("ABCDEFG"));
    eight.SetSelectionState(3);
    EXPECT_EQ(eight.style.borderNormal, ui::Colour(0, 255, 255));
    // State -1 means that no slot holds the tool, and the border goes back to black.
    eight.SetSelectionState(-1);
    EXPECT_EQ(eight.style.borderNormal, ui::Colour(0, 0, 0));
    // A fourth button runs the action with the state untouched.
    eight.OnMousePressInside(1, 1, 4);
    eight.OnMouseReleaseInside(1, 1, 4);
    EXPECT_EQ(eight.GetSelectionState(), -1);
}

TEST_F(GameViewTest, ScreenshotsTakeTheNextFreeNumber)
{
    // A file already holding number 0 forces the count to start at 1. The names are relative, so
    // everything lands in the working directory.
    std::ofstream("screenshot_000000.png") << "keep";
    for (const char *expected : { "screenshot_000001.png", "screenshot_000002.png" })
    {
        Key('p');
        engine.Draw();
        EXPECT_EQ(view->GetLastScreenshot(), ByteString(expected));
        std::ifstream in(expected, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A PNG file opens with an 8-byte signature and the header chunk's length and type, which
        // puts the width at byte 16 and the height at byte 20. Reading both needs at least 24
        // bytes.
        ASSERT_GE(bytes.size(), 24u);
        // PNG stores its numbers with the high byte first. A width of 612 is the bytes 0, 0, 2,
        // 100, and 2 * 256 + 100 = 612.
        const auto be32 = [&](size_t at) {
            return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
        };
        EXPECT_EQ(bytes[1], 'P');
        EXPECT_EQ(be32(16), 612);
        EXPECT_EQ(be32(20), 384);
    }
    // The existing file must still hold its old content, so skipping its number also means not
    // overwriting it.
    std::ifstream kept("screenshot_000000.png");
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "keep");
}

TEST_F(GameViewTest, AScreenshotStepsOverALinkAndSaysOnTheScreenWhyItCannotBeWritten)
{
    // A link to nothing takes a number as a file does: the write would refuse it, and what it names is
    // not made.
    std::filesystem::create_symlink("nowhere.png", "screenshot_000000.png");
    Key('p');
    engine.Draw();
    EXPECT_EQ(view->GetLastScreenshot(), ByteString("screenshot_000001.png"));
    // is_symlink looks at the link itself, while exists follows a path to what it names. Together
    // they show that the link was neither replaced nor written through.
    EXPECT_TRUE(std::filesystem::is_symlink("screenshot_000000.png"));
    EXPECT_FALSE(std::filesystem::exists("nowhere.png"));

    // A disk with no room: the reason is in the game's log, and no half picture is left.
    {
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.Set());
        Key('p');
        engine.Draw();
    }
    // A failed attempt does not become the last screenshot; the name stays that of the last
    // picture written.
    EXPECT_EQ(view->GetLastScreenshot(), ByteString("screenshot_000001.png"));
    ASSERT_FALSE(view->GetLogEntries().empty());
    const String said = view->GetLogEntries().front().first;
    EXPECT_NE(said.find(String("Cannot save the screenshot: \"screenshot_000002.png\" could not be written")), String::npos)
        << said.ToUtf8();
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().rfind("screenshot_", 0) == 0)
            names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before comparing. A
    // leftover screenshot_000002.png would show up here as a third name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"screenshot_000000.png", "screenshot_000001.png"}));
}

TEST_F(GameViewTest, RecordingNeedsItsFolder)
{
    // A file where the recordings folder should be: refused, logged, no REC.
    view->confirmRecording = [] { return true; };
    std::ofstream("recordings") << "x";
    // Record returns the folder's number when recording begins and 0 when it does not. The
    // confirmation says yes, so the refusal can only come from the folder.
    EXPECT_EQ(view->Record(true), 0);
    EXPECT_FALSE(view->IsRecording());
    ASSERT_FALSE(view->GetLogEntries().empty());
    std::filesystem::remove("recordings");
    const int folder = view->Record(true);
    EXPECT_NE(folder, 0);
    EXPECT_TRUE(view->IsRecording());
    // Frames are written as the screen is drawn, so one draw is needed before the first frame's
    // file can be looked for.
    engine.Draw();
    EXPECT_TRUE(std::filesystem::exists("recordings/" + std::to_string(folder) + "/frame_000000.ppm"));
    EXPECT_EQ(view->Record(false), 0);
    EXPECT_FALSE(view->IsRecording());
}

TEST_F(GameViewTest, RecordingStepsOverALinkToNothing)
{
    // Links to nothing at this second's folder name and the next few: the folder cannot be made through
    // one, so the recording takes the first name past them and the links stay as they were.
    view->confirmRecording = [] { return true; };
    std::filesystem::create_directory("recordings");
    // Recording folders are named by the time in seconds. Four names in a row are blocked, so the
    // outcome is the same if the clock ticks over between this line and the call to Record.
    const int now = int(std::time(nullptr));
    std::vector<std::string> links;
    for (int second = now; second < now + 4; second++)
    {
        links.push_back("recordings/" + std::to_string(second));
        std::filesystem::create_symlink("nowhere", links.back());
    }
    const int folder = view->Record(true);
    // Not an exact match, because on a slow run the clock may already have passed the last link.
    EXPECT_GE(folder, now + 4);
    EXPECT_TRUE(view->IsRecording());
    EXPECT_TRUE(std::filesystem::is_directory("recordings/" + std::to_string(folder)));
    for (const std::string &link : links)
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
    // A relative link is resolved from the folder it lies in, so a folder made through one would
    // appear inside recordings.
    EXPECT_FALSE(std::filesystem::exists("recordings/nowhere"));
    view->Record(false);
}

TEST_F(GameViewTest, LogKeepsTwentyNewestFirst)
{
    for (int i = 0; i < 25; i++)
        model->Log(String(std::to_string(i).c_str()), false);
    const auto &log = view->GetLogEntries();
    // Entries 0 to 24 go in and the five oldest, 0 to 4, drop out, leaving 24 at the front and 5
    // at the back.
    ASSERT_EQ(log.size(), 20u);
    EXPECT_EQ(log.front().first, String("24"));
    EXPECT_EQ(log.back().first, String("5"));
}

// Ctrl+Shift+click toggles the favourite and rebuilds the bar while the clicked button's own action
// runs; the button must outlive that event (the sanitizer build catches a use after free here).
TEST_F(GameViewTest, FavouriteToggleFromItsOwnButtonIsSafe)
{
    controller->SetActiveMenu(0);
    engine.Tick();
    ASSERT_FALSE(view->GetToolButtons().empty());
    ToolButton *button = view->GetToolButtons()[0];
    // Taken as a copy before the click, because the button pointer must not be used once the bar
    // has been rebuilt.
    const ByteString identifier = button->GetToolIdentifier();
    const int x = button->position.x + 5, y = button->position.y + 5;
    engine.FeedKeyPress(KeyLShift, 0, false, true, false, false);
    engine.FeedKeyPress(KeyLCtrl, 0, false, true, true, false);
    engine.FeedMouseMove(x, y);
    engine.FeedMouseDown(x, y, 1);
    engine.FeedMouseUp(x, y, 1);
    engine.Tick();
    engine.Draw();
    EXPECT_TRUE(Favorite::Ref().IsFavorite(identifier));
    // The tool was not selected by the toggle.
    EXPECT_NE(model->GetActiveTool(0)->GetIdentifier(), identifier);
    // The favourites are reached through a shared object and not through the fixture, so the entry
    // is taken out again for the tests that follow. The checks before it use EXPECT, so a failure
    // there still gets here.
    Favorite::Ref().RemoveFavorite(identifier);
}

// The view keeps no history of its own: every press, however long its stroke, is one step of the model's
// history, which Ctrl+Z and Ctrl+Y walk.
TEST_F(GameViewTest, EachPressIsOneStepOfTheModelsHistory)
{
    SetBrushRadius(0);
    // A freehand stroke over several moves and frames.
    engine.FeedMouseMove(10, 10);
    engine.FeedMouseDown(10, 10, 1);
    for (int x = 11; x <= 14; x++)
    {
        // Moving and ticking both draw, and the tick draws on a cell that is already filled. The
        // count therefore stays at one particle per column: x from 10 to 14 makes 5.
        engine.FeedMouseMove(x, 10);
        engine.Tick();
    }
    engine.FeedMouseUp(14, 10, 1);
    const int stroke = Count();
    ASSERT_EQ(stroke, 5);
    // Then a box.
    engine.FeedKeyPress(KeyLCtrl, 0, false, false, true, false);
    Drag({ 10, 20 }, { 14, 22 });
    ASSERT_EQ(Count(), stroke + 15);
    // Two presses make two entries, although the first stroke took four moves and four ticks.
    EXPECT_EQ(model->GetHistory().size(), 2u);
    // The position is the number of steps now applied: 2 after drawing, 0 with everything undone,
    // and 2 again after both redos. Undoing does not drop entries, or the redos would have nothing
    // to bring back.
    EXPECT_EQ(model->GetHistoryPosition(), 2);

    Key('z', false, true);
    EXPECT_EQ(Count(), stroke);
    EXPECT_EQ(model->GetHistoryPosition(), 1);
    Key('z', false, true);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(model->GetHistoryPosition(), 0);
    Key('y', false, true);
    EXPECT_EQ(Count(), stroke);
    Key('y', false, true);
    EXPECT_EQ(Count(), stroke + 15);
    EXPECT_EQ(model->GetHistoryPosition(), 2);
    engine.FeedKeyRelease(KeyLCtrl, 0, false, false, false, false);
}

namespace
{
// A setting one key changes, read through the controller.
struct Setting
{
    const char *name;
    int (*read)(const GameController &);
};

const Setting Paused { "paused", [](const GameController &c) { return int(c.GetModel()->GetPaused()); } };
// Replace mode and specific delete share one set of flags, bit 1 and bit 2. Masking each one lets
// the table show that a key flips its own bit and leaves the other.
const Setting ReplaceMode { "replace mode", [](const GameController &c) { return c.GetReplaceModeFlags() & 1; } };
const Setting SpecificDelete { "specific delete", [](const GameController &c) { return c.GetReplaceModeFlags() & 2; } };
const Setting AmbientHeat { "ambient heat", [](const GameController &c) { return int(c.GetAHeatEnable()); } };
const Setting Hud { "HUD", [](const GameController &c) { return int(c.GetView()->GetHudEnable()); } };
const Setting DebugHud { "debug HUD", [](const GameController &c) { return int(c.GetView()->GetDebugHUD()); } };
const Setting IntroHidden { "intro hidden", [](const GameController &c) { return int(!c.GetView()->GetIntroText()); } };
const Setting GravityGrid { "gravity grid",
                            [](const GameController &c) { return int(c.GetModel()->GetGravityGrid()); } };
const Setting ChosenBrush { "brush shape", [](const GameController &c) { return c.GetModel()->GetBrushID(); } };
const Setting Decoration { "decoration", [](const GameController &c) { return int(c.GetModel()->GetDecoration()); } };
const Setting RegionMode { "region mode", [](const GameController &c) { return int(c.GetView()->GetSelectMode()); } };
}

// Several keys appear twice, once with the setting they change and once with a neighbour they must
// leave alone, such as G with and without Ctrl for the gravity grid.
TEST_F(GameViewTest, KeysChangeTheirOwnSettingOnly)
{
    struct Case
    {
        const char *keys;
        int key;
        bool shift, ctrl, repeat;
        // A reference to one of the objects above, which live for the whole program, so the table
        // copies nothing.
        const Setting &setting;
        bool changes;
    };
    const Case cases[] = {
        { "Space repeated", ' ', false, false, true, Paused, false },
        { ";", ';', false, false, false, ReplaceMode, true },
        { ";", ';', false, false, false, SpecificDelete, false },
        { "Ctrl+;", ';', false, true, false, SpecificDelete, true },
        { "Ctrl+;", ';', false, true, false, ReplaceMode, false },
        { "Insert", ui::KeyInsert, false, false, false, ReplaceMode, true },
        { "Delete", ui::KeyDelete, true, true, false, SpecificDelete, true },
        { "U", 'u', false, false, false, AmbientHeat, true },
        { "H", 'h', false, false, false, Hud, true },
        { "Ctrl+H", 'h', false, true, false, Hud, false },
        { "Ctrl+H", 'h', false, true, false, IntroHidden, true },
        { "F1", ui::KeyF1, false, false, false, IntroHidden, true },
        { "F3", ui::KeyF3, false, false, false, DebugHud, true },
        { "Ctrl+G", 'g', false, true, false, GravityGrid, true },
        { "G", 'g', false, false, false, GravityGrid, false },
        { "Tab", ui::KeyTab, false, false, false, ChosenBrush, true },
        { "Ctrl+B", 'b', false, true, false, Decoration, true },
        { "C", 'c', false, false, false, RegionMode, false },
        { "Ctrl+X", 'x', false, true, false, RegionMode, true },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.keys << ", " << c.setting.name);
        // Settings are not reset between cases. Each one is compared with its value just before
        // the key, so rows that toggle the same setting can follow each other in any order.
        const int before = c.setting.read(*controller);
        engine.FeedKeyPress(c.key, 0, c.repeat, c.shift, c.ctrl, false);
        engine.FeedKeyRelease(c.key, 0, c.repeat, c.shift, c.ctrl, false);
        const int after = c.setting.read(*controller);
        if (c.changes)
            EXPECT_NE(after, before);
        else
            EXPECT_EQ(after, before);
        // A right click leaves the region selection Ctrl+X began.
        if (view->IsSelecting())
        {
            engine.FeedMouseDown(100, 100, 3);
            engine.FeedMouseUp(100, 100, 3);
        }
    }
}

TEST_F(GameViewTest, TheKeyLeftOfOneGoesByItsScanCode)
{
    // Whatever that key types on this layout, it opens the console; the key code of '5' is the same
    // number as that scan code, and it loads a render preset instead.
    int opened = 0;
    // Stands in for the screens the controller opens and only counts console requests. The
    // controller takes ownership of the object, so the count is kept in the test body, where it
    // can still be read.
    struct CountingScreens : GameScreens
    {
        int &count;
        explicit CountingScreens(int &count_) : count(count_) {}
        void ShowConsole() override { count++; }
    };
    controller->SetScreens(std::make_unique<CountingScreens>(opened));
    engine.FeedKeyPress('+', ui::ScanGrave, false, false, false, false);
    EXPECT_EQ(opened, 1);
    // Key code '5' is 53 and comes with its own scan code, 34. Code that mixed up the two numbers
    // would open the console a second time here.
    engine.FeedKeyPress('5', 34, false, false, false, false);
    EXPECT_EQ(opened, 1);
}

TEST_F(GameViewTest, CtrlZWithAButtonHeldShowsTheZoomInsteadOfUndoing)
{
    SetBrushRadius(0);
    Drag({ 10, 10 }, { 14, 10 });
    // Taken before the second press, as the level the count must not fall back to.
    const int drawn = Count();
    ASSERT_GT(drawn, 0);
    engine.FeedMouseMove(50, 50);
    engine.FeedMouseDown(50, 50, 1);
    engine.FeedKeyPress('z', 0, false, false, true, false);
    EXPECT_TRUE(model->GetZoomEnabled());
    engine.FeedMouseUp(50, 50, 1);
    // More particles than before means that the first stroke was not undone and that the held
    // press drew as well.
    EXPECT_GT(Count(), drawn);
}
