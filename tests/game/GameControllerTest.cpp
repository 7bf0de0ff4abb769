// The controller between the view and everything else: script hooks first, sign links, the stickman
// keys and the frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game/debug/DebugInfo.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/controller/GameScreens.h"
#include "game/view/GameView.h"
#include "game/model/Menu.h"
#include "game/controller/ScriptEvents.h"
#include "game/tools/Tool.h"
#include "rendering/Renderer.h"
#include "rendering/SignBox.h"
#include "records/ElementIds.h"
#include "sim/SignText.h"
#include "sim/Simulation.h"

namespace
{
// In decimal this is 1073741903, the number that appears in the recorded event text "key
// 1073741903 0 0".
constexpr int KeyRight = 0x4000004F;
constexpr int KeyUp = 0x40000052;

// Stands in for the script host: records the events and answers with `pass`.
class TestInterpreter : public ScriptEvents
{
public:
    // Each hook except Init and OnTick adds one line here, in the order of the calls, so a test
    // can compare the whole sequence at once.
    std::vector<std::string> events;
    bool pass = true;
    // Counted apart from `events`, so that frames run by a test do not add lines to the lists it
    // compares.
    int inits = 0, ticks = 0;

    bool OnActiveToolChanged(int selection, Tool *tool) override
    {
        // A null tool leaves the identifier empty but keeps the space before it, for example "tool
        // 2 ".
        events.push_back("tool " + std::to_string(selection) + " " + (tool ? std::string(tool->GetIdentifier()) : ""));
        return pass;
    }
    bool OnMouseDown(int x, int y, int button) override { return Note("down", x, y, button); }
    // Folds button and reason into one number: button 1 with reason 0 is logged as 10, and with
    // reason 1 as 11.
    bool OnMouseUp(int x, int y, int button, char reason) override { return Note("up", x, y, button * 10 + reason); }
    bool OnMouseWheel(int x, int y, int delta) override { return Note("wheel", x, y, delta); }
    // Only the key code is logged. The two zeros fill Note's other places, so 'd' reads "key 100 0
    // 0".
    bool OnKeyPress(int key, int, bool, bool, bool, bool) override { return Note("key", key, 0, 0); }
    bool OnKeyRelease(int key, int, bool, bool, bool, bool) override { return Note("keyup", key, 0, 0); }
    void OnTick() override { ticks++; }
    void Init() override { inits++; }

private:
    bool Note(const char *what, int a, int b, int c)
    {
        // The event is logged before `pass` is returned, so events the script swallows still show
        // up in the list.
        events.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                         std::to_string(c));
        return pass;
    }
};

class TestScreens : public GameScreens
{
public:
    // Refers to the fixture's list, because the controller owns this object after SetScreens and
    // the test still needs to read what was opened. The list has to outlive the controller.
    std::vector<std::string> &opened;
    explicit TestScreens(std::vector<std::string> &opened_) : opened(opened_) {}
    void OpenSearch(const String &query) override { opened.push_back("search " + std::string(query.ToUtf8())); }
    void OpenSavePreview(int id, int date, bool instant) override
    {
        opened.push_back("preview " + std::to_string(id) + " " + std::to_string(date) + " " + std::to_string(instant));
    }
    void OpenLink(const ByteString &address) override { opened.push_back("link " + address); }
};

// An overlay that logs its draws and keys, and returns `pass` from KeyPress, where false means
// that it took the key. The log is a local of the test body, which ends before TearDown drops the
// controller, so an overlay may touch it only while the test body runs.
class RecordingOverlay : public DebugInfo
{
public:
    RecordingOverlay(unsigned id, std::vector<std::string> &log_, bool pass_) : DebugInfo(id), log(log_), pass(pass_) {}
    void Draw() override { log.push_back("draw " + std::to_string(ID)); }
    bool KeyPress(int, int, bool, bool, bool, ui::Point) override
    {
        log.push_back("key " + std::to_string(ID));
        return pass;
    }

private:
    std::vector<std::string> &log;
    bool pass;
};

class GameControllerTest : public gametest::Fixture
{
protected:
    // Not owned: the factory in SetUp gives the object away with its return value, so this pointer
    // is good only while the controller lives.
    TestInterpreter *interpreter = nullptr;
    std::vector<std::string> opened;
    std::unique_ptr<GameController> controller;
    GameModel *model = nullptr;
    Simulation *sim = nullptr;

    void SetUp() override
    {
        // The base goes first, because the client and the engine used below come from it.
        gametest::Fixture::SetUp();
        controller = std::make_unique<GameController>(
            [this](GameController *, GameModel *) {
                // The plain pointer has to be taken before the return, which moves ownership out
                // of `made` and leaves it empty.
                auto made = std::make_unique<TestInterpreter>();
                interpreter = made.get();
                return made;
            },
            *client);
        controller->SetScreens(std::make_unique<TestScreens>(opened));
        model = controller->GetModel();
        sim = model->GetSimulation();
        // The engine sends fed keys and mouse moves to the window on top, so tests that use
        // engine.Feed... need the view there.
        engine.PushWindow(controller->GetView());
    }
    void TearDown() override
    {
        // The controller goes before the base is torn down, since it was built on the base's
        // client and its view sits on the base's engine.
        controller.reset();
        gametest::Fixture::TearDown();
    }

    // A sign and the centre of its box, in field pixels.
    ui::Point AddSign(const char *text, int x, int y)
    {
        sim->signs.emplace_back(String(text), x, y, Sign::Middle);
        const Sign &sign = sim->signs.back();
        int left, top, width, height;
        // The box is measured from the text as displayed, not from the raw markup: "{c:1234|Open}"
        // is passed through DisplayText first. Presses at the returned point therefore land on
        // what the user would see.
        ScreenBox(sign, DisplayText(sign, *sim), &left, &top, &width, &height);
        return ui::Point(left + width / 2, top + height / 2);
    }
};
}

TEST_F(GameControllerTest, TheInterpreterHearsOfTheToolsWhenBuilt)
{
    ASSERT_NE(interpreter, nullptr);
    // Fatal, because the four indexed reads below need that many entries. Further events are
    // allowed and not looked at.
    ASSERT_GE(interpreter->events.size(), 4u);
    EXPECT_EQ(interpreter->events[0], "tool 0 DEFAULT_PT_DUST");
    EXPECT_EQ(interpreter->events[1], "tool 1 DEFAULT_PT_NONE");
    EXPECT_EQ(interpreter->events[2], "tool 2 DEFAULT_UI_SAMPLE");
    EXPECT_EQ(interpreter->events[3], "tool 3 DEFAULT_PT_NONE");
}

TEST_F(GameControllerTest, AKeyGoesToTheScriptHookFirstAndStopsWhenItSaysSo)
{
    interpreter->events.clear();
    // From here the script refuses everything. The hook still hears both keys, but neither
    // stickman moves and the debug display stays off.
    interpreter->pass = false;
    engine.FeedKeyPress(KeyRight, 0, false, false, false, false);
    engine.FeedKeyPress('d', 0, false, false, false, false);
    // Compared before the MouseWheel call below, which would add a "wheel 5 5 1" line to the list.
    EXPECT_EQ(interpreter->events, (std::vector<std::string>{"key 1073741903 0 0", "key 100 0 0"}));
    EXPECT_EQ(sim->player.command, 0);
    EXPECT_EQ(sim->player2.command, 0);
    EXPECT_FALSE(controller->GetDebugHUD());
    EXPECT_FALSE(controller->MouseWheel(5, 5, 1));

    interpreter->pass = true;
    engine.FeedKeyPress(KeyRight, 0, false, false, false, false);
    // The command is a set of bits: right gives 0x02, and up adds 0x04 to make 0x06. Releasing
    // right takes away only its own bit and leaves 0x04.
    EXPECT_EQ(sim->player.command, 0x02);
    engine.FeedKeyPress(KeyUp, 0, false, false, false, false);
    EXPECT_EQ(sim->player.command, 0x06);
    engine.FeedKeyRelease(KeyRight, 0, false, false, false, false);
    // A release first keeps the old command in lastCommand, so it still shows both keys while
    // `command` has already lost one.
    EXPECT_EQ(sim->player.lastCommand, 0x06);
    EXPECT_EQ(sim->player.command, 0x04);
    engine.FeedKeyRelease(KeyUp, 0, false, false, false, false);
    EXPECT_EQ(sim->player.command, 0);
}

TEST_F(GameControllerTest, RepeatsSteerNothingAndTriggerNothing)
{
    std::vector<std::string> log;
    controller->AddDebugInfo(std::make_unique<RecordingOverlay>(1, log, true));
    // The overlay is enabled so that the empty log at the end proves something: with the flag off
    // it would hear no key in any case.
    controller->SetDebugFlags(1);
    EXPECT_TRUE(controller->KeyPress(KeyRight, 0, true, false, false, false));
    EXPECT_TRUE(controller->KeyPress('d', 0, true, false, false, false));
    EXPECT_EQ(sim->player.command, 0);
    EXPECT_FALSE(controller->GetDebugHUD());
    EXPECT_TRUE(log.empty());
    // Set by hand, because a repeated press does not set it. The repeated release must then leave
    // the bit standing.
    sim->player.command = 0x02;
    EXPECT_TRUE(controller->KeyRelease(KeyRight, 0, true, false, false, false));
    EXPECT_EQ(sim->player.command, 0x02);
}

TEST_F(GameControllerTest, LetterKeysAreShortcutsUnlessASecondStickmanIsOut)
{
    // Without a second stickman on the field one press does both jobs: it toggles the debug
    // display and sets the right bit of player2.
    controller->KeyPress('d', 0, false, false, false, false);
    EXPECT_TRUE(controller->GetDebugHUD());
    EXPECT_EQ(sim->player2.command, 0x02);
    // The keys are released between the steps, so that the exact 0x02 expected further down comes
    // from the new press alone.
    controller->KeyRelease('d', 0, false, false, false, false);
    controller->KeyPress('w', 0, false, false, false, false);
    EXPECT_EQ(sim->gravityMode, 1);
    EXPECT_EQ(model->GetInfoTip(), String("Gravity: Off"));
    controller->KeyRelease('w', 0, false, false, false, false);

    // Writing the count is enough to make the controller believe a second stickman is out; no
    // particle is created.
    sim->elementCount[PT_STKM2] = 1;
    controller->KeyPress('d', 0, false, false, false, false);
    // Still true from the first press: this time 'd' only steered. Had it toggled again, the
    // display would now be off.
    EXPECT_TRUE(controller->GetDebugHUD());
    EXPECT_EQ(sim->player2.command, 0x02);
    // The same key with the fifth argument set is a shortcut even while the second stickman is
    // out, so this one switches the display off.
    controller->KeyPress('d', 0, false, false, true, false);
    EXPECT_FALSE(controller->GetDebugHUD());
    controller->KeyPress('s', 0, false, false, false, false);
    EXPECT_FALSE(controller->GetView()->IsSelecting());

    // A stamp selection takes the arrow keys from the first stickman.
    sim->elementCount[PT_STKM2] = 0;
    // With the count back at zero 's' starts the selection again, which the same key did not do a
    // few lines above.
    controller->KeyPress('s', 0, false, false, false, false);
    EXPECT_TRUE(controller->GetView()->IsSelecting());
    controller->KeyPress(KeyRight, 0, false, false, false, false);
    EXPECT_EQ(sim->player.command, 0);
}

TEST_F(GameControllerTest, EnabledOverlaysDrawAndTakeKeys)
{
    std::vector<std::string> log;
    controller->AddDebugInfo(std::make_unique<RecordingOverlay>(1, log, false));
    controller->AddDebugInfo(std::make_unique<RecordingOverlay>(2, log, true));
    // Both overlays are registered but no flag is set yet, so neither the tick nor the key reaches
    // them and the key press is let through.
    controller->Tick();
    EXPECT_TRUE(controller->KeyPress('q', 0, false, false, false, false));
    EXPECT_TRUE(log.empty());
    // The ids act as bits of the flags: 3 is 1 | 2 and enables both overlays.
    controller->SetDebugFlags(3);
    controller->Tick();
    // Overlay 1 takes the key by returning false, yet overlay 2 is still asked, as "key 2" in the
    // log shows. One false is enough to make the whole result false.
    EXPECT_FALSE(controller->KeyPress('q', 0, false, false, false, false));
    EXPECT_EQ(log, (std::vector<std::string>{"draw 1", "draw 2", "key 1", "key 2"}));
}

TEST_F(GameControllerTest, SignLinksAreFollowedThroughTheSafeOpeners)
{
    // `link` tells whether the sign takes the click, and `opened` what follows from it. The two
    // can differ: id 0, and 99999999999, which is beyond a 32-bit int, still take the click but
    // open nothing.
    struct Case
    {
        const char *text;
        bool link;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"{c:1234|Open}", true, {"preview 1234 0 0"}},
        {"{c:0|Open}", true, {}},
        {"{c:99999999999|Open}", true, {}},
        {"{t:567|Thread}", true, {"link https://sablix.example/Discussions/Thread/View.html?Thread=567"}},
        // Targets that are not whole numbers make no link at all: nothing of them reaches an address.
        {"{c:12x|Open}", false, {}},
        {"{c:-5|Open}", false, {}},
        {"{t:5&Thread=6|Thread}", false, {}},
        {"{t:../../x|Thread}", false, {}},
        {"{t:|Thread}", false, {}},
        {"{s:sand|Find}", true, {"search sand"}},
        {"just text", false, {}},
    };
    for (const Case &c : cases)
    {
        // The former case's sign has to go, since each new one is placed at the same spot and the
        // click must meet only one.
        sim->signs.clear();
        opened.clear();
        const ui::Point at = AddSign(c.text, 300, 200);
        // False means the press was used up by the sign. The script hook lets everything pass in
        // this test, so a false can't come from there.
        EXPECT_EQ(controller->MouseDown(at.x, at.y, 1), !c.link) << c.text;
        EXPECT_EQ(controller->MouseUp(at.x, at.y, 1, 0), !c.link) << c.text;
        EXPECT_EQ(opened, c.opened) << c.text;
    }
}

TEST_F(GameControllerTest, AButtonSignSparksItsAnchor)
{
    // The metal lies exactly on the sign's anchor at 300, 200. The click goes to the centre of the
    // box, so the spark has to travel from the sign to its anchor and not to the cursor.
    sim->CreatePart(-1, 300, 200, PT_METL);
    const ui::Point at = AddSign("{b|Press}", 300, 200);
    EXPECT_FALSE(controller->MouseDown(at.x, at.y, 1));
    EXPECT_FALSE(controller->MouseUp(at.x, at.y, 1, 0));
    // pmap is indexed by row and then column. The low nine bits of an entry hold the type, and
    // shifting them away gives the index into parts.
    EXPECT_EQ(sim->parts[sim->pmap[200][300] >> 9].type, PT_SPRK);
}

TEST_F(GameControllerTest, WhatKeepsOrDropsAPressedSign)
{
    const ui::Point at = AddSign("{c:42|Open}", 300, 200);
    // A release because the focus went keeps the press: the next real release follows the link.
    EXPECT_FALSE(controller->MouseDown(at.x, at.y, 1));
    EXPECT_TRUE(controller->MouseUp(at.x, at.y, 1, 1));
    EXPECT_TRUE(opened.empty());
    // The same press is still remembered, so this release follows the link without a second
    // MouseDown.
    EXPECT_FALSE(controller->MouseUp(at.x, at.y, 1, 0));
    EXPECT_EQ(opened, (std::vector<std::string>{"preview 42 0 0"}));

    // A release without a press on a sign, or outside the field, follows nothing.
    opened.clear();
    // The release above used the press up, so another one at the same place finds nothing to
    // follow.
    EXPECT_TRUE(controller->MouseUp(at.x, at.y, 1, 0));
    EXPECT_FALSE(controller->MouseDown(at.x, at.y, 1));
    // y = 400 lies below the field. The press was on the sign, but the release there must not open
    // it.
    EXPECT_TRUE(controller->MouseUp(at.x, 400, 1, 0));
    EXPECT_TRUE(opened.empty());

    // With the sign tool on the left button, signs are its business.
    model->SetActiveTool(0, model->GetToolFromIdentifier("DEFAULT_UI_SIGN"));
    // True leaves the press to the view and its active tool, even though the cursor is on a link
    // sign.
    EXPECT_TRUE(controller->MouseDown(at.x, at.y, 1));
    EXPECT_TRUE(controller->MouseUp(at.x, at.y, 1, 0));
    EXPECT_TRUE(opened.empty());

    // A script that swallows the press.
    interpreter->pass = false;
    // A swallowed press returns false just as a link sign does, so the empty list is what shows
    // that no link was followed.
    EXPECT_FALSE(controller->MouseDown(at.x, at.y, 1));
    EXPECT_FALSE(controller->MouseUp(at.x, at.y, 1, 0));
    EXPECT_TRUE(opened.empty());
}

TEST_F(GameControllerTest, TheFrameStepsOnlyWhileRunningOrAskedForOneFrame)
{
    sim->CreatePart(-1, 300, 100, PT_DUST);
    // The index is taken now, because the dust will leave this cell of pmap once it falls, while
    // its index stays the same.
    const int i = sim->pmap[100][300] >> 9;
    controller->SetPaused(true);
    controller->Update();
    controller->Update();
    EXPECT_EQ(sim->parts[i].y, 100.0f);

    // Asks for a single step while paused. The next Update uses it up: framesToRender is back at
    // 0, the pause stays on, and the Update after that moves nothing.
    controller->FrameStep();
    controller->Update();
    EXPECT_GT(sim->parts[i].y, 100.0f);
    EXPECT_TRUE(model->GetPaused());
    EXPECT_EQ(sim->framesToRender, 0);
    const float afterOne = sim->parts[i].y;
    controller->Update();
    EXPECT_EQ(sim->parts[i].y, afterOne);

    controller->TogglePaused();
    controller->Update();
    EXPECT_GT(sim->parts[i].y, afterOne);
}

TEST_F(GameControllerTest, AnAbsentStickmanTakesTheRightButtonsElement)
{
    // Only a real element is taken over. A wall, a tool and the eraser DEFAULT_PT_NONE all fall
    // back to dust.
    struct Case
    {
        const char *rightTool;
        int element;
    };
    const Case cases[] = {
        {"DEFAULT_PT_WATR", PT_WATR},
        {"DEFAULT_WL_WALL", PT_DUST},
        {"DEFAULT_TOOL_HEAT", PT_DUST},
        {"DEFAULT_PT_NONE", PT_DUST},
    };
    for (const Case &c : cases)
    {
        model->SetActiveTool(1, model->GetToolFromIdentifier(c.rightTool));
        // Cleared in each round, so that the value checked comes from this Update and not from the
        // case before.
        sim->player.element = 0;
        sim->player2.element = 0;
        controller->Update();
        EXPECT_EQ(sim->player.element, c.element) << c.rightTool;
        EXPECT_EQ(sim->player2.element, c.element) << c.rightTool;
    }
    // A life kind above the first carries its kind above the element bits: no element of that id.
    model->SetActiveTool(1, model->GetMenuList()[GameModel::LifeMenu]->GetToolList()[1]);
    sim->player.element = 0;
    controller->Update();
    EXPECT_EQ(sim->player.element, PT_DUST);
}

TEST_F(GameControllerTest, TheViewDrawsTheRunningField)
{
    sim->CreateBox(100, 300, 140, 320, PT_DUST);
    engine.Tick();
    engine.Draw();
    EXPECT_EQ(interpreter->inits, 1);
    EXPECT_EQ(interpreter->ticks, 1);
    // A point low in the box, which the dust still covers after the frame's step. The mask drops
    // the top byte and compares only the colour.
    EXPECT_NE(At(120, 318) & 0xFFFFFF, 0u);
    EXPECT_EQ(At(400, 50) & 0xFFFFFF, 0u);
    engine.Tick();
    engine.Draw();
    // Init runs on the first tick only, while OnTick runs on each.
    EXPECT_EQ(interpreter->inits, 1);
    EXPECT_EQ(interpreter->ticks, 2);

    // The cursor reaches the renderer in field pixels, clamped.
    engine.FeedMouseMove(620, 390);
    engine.Tick();
    EXPECT_EQ(model->GetRenderer()->MouseX, XRES - 1);
    EXPECT_EQ(model->GetRenderer()->MouseY, YRES - 1);
    // Clamping keeps the renderer's coordinates valid, so this separate flag is what tells that
    // the cursor is really outside.
    EXPECT_FALSE(controller->GetView()->GetSample().insideField);
}

TEST_F(GameControllerTest, Forwarders)
{
    struct Case
    {
        int type, ctype;
        const char *name;
    };
    // For life the ctype picks the name: kind 0 is "GOL" and 24 is "LIFE". Types run below 512, so
    // 512 and -1 test both ends and give an empty name.
    const Case cases[] = {{PT_DUST, 0, "DUST"}, {PT_LIFE, 0, "GOL"}, {PT_LIFE, 24, "LIFE"}, {512, 0, ""}, {-1, 0, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(controller->ElementResolve(c.type, c.ctype), c.name) << c.type << " " << c.ctype;
    EXPECT_TRUE(controller->IsValidElement(PT_DUST));
    EXPECT_FALSE(controller->IsValidElement(0));
    EXPECT_FALSE(controller->IsValidElement(512));
    EXPECT_EQ(controller->WallName(19), String());
    EXPECT_EQ(controller->GetSignText(3), String());
    // Each coordinate is rounded down to a multiple of the cell size 4: 7 becomes 4 and 13 becomes
    // 12.
    EXPECT_EQ(GameController::NormaliseBlockCoord(ui::Point(7, 13)), ui::Point(4, 12));
    EXPECT_EQ(controller->GetNumMenus(false), 16);
    int visible = 0;
    for (Menu *menu : controller->GetMenuList())
        visible += menu->GetVisible();
    // The argument true counts only the visible menus, so the expected number is added up from the
    // list rather than written down.
    EXPECT_EQ(controller->GetNumMenus(true), visible);
    controller->SetActiveMenu(15);
    EXPECT_TRUE(model->GetColourSelectorVisibility());
    controller->SetActiveMenu(3);
    EXPECT_FALSE(model->GetColourSelectorVisibility());
    const int brush = model->GetBrushID();
    controller->ChangeBrush();
    EXPECT_EQ(model->GetBrushID(), brush + 1);
}

TEST_F(GameControllerTest, AViewCoveredAtShutdownOutlivesItsControllerSafely)
{
    // Taken before the controller goes, as it is the only way left to reach the view. The prompt
    // on top keeps the controller from deleting it.
    GameView *view = controller->GetView();
    ui::Window prompt(ui::Point(-1, -1), ui::Point(100, 50));
    engine.PushWindow(&prompt);
    controller.reset();
    // Uncovering it sends it focus and the mouse; nothing of the controller may be reached.
    engine.PopWindow();
    EXPECT_EQ(engine.GetWindow(), view);
    engine.Tick();
    engine.Draw();
    engine.FeedKeyPress('d', 0, false, false, false, false);
    // The view is now the test's to delete, and deleting it also has to take it off the engine.
    delete view;
    EXPECT_EQ(engine.GetWindow(), nullptr);
}
