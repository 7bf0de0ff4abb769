// The game view's bottom bar, its quick-option column and the decoration menu's widgets, clicked through
// the engine as a person would, and read back from the buttons and the surface.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameTestSupport.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "core/ImageBuffer.h"
#include "game/tools/DecorationTool.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "game/model/Notification.h"
#include "game/model/QuickOption.h"
#include "game/view/SplitButton.h"
#include "game/view/ToolButton.h"
#include "rendering/Renderer.h"
#include "sim/Simulation.h"

namespace
{
// First argument of the fed key events. A press also passes true as the fifth argument and a
// release passes false, so both must be fed as a pair or the bar stays in its Ctrl state.
constexpr int KeyLCtrl = 0x400000E0;

// Each test drives the view through engine events or through the model and controller, then reads
// the result from the view's buttons, the model or the drawn surface.
class GameViewBarTest : public gametest::Fixture
{
protected:
    std::unique_ptr<GameController> controller;
    // Taken from the controller in SetUp and not deleted here; like view, it is not to be used
    // once TearDown has reset the controller.
    GameModel *model = nullptr;
    GameView *view = nullptr;

    void SetUp() override
    {
        // The base goes first: it creates the client that the controller's constructor is given
        // and empties the engine's window stack before the view is pushed.
        gametest::Fixture::SetUp();
        controller = std::make_unique<GameController>(GameController::InterpreterFactory{}, *client);
        model = controller->GetModel();
        view = controller->GetView();
        engine.PushWindow(view);
    }
    void TearDown() override
    {
        // The controller goes while the client it was built with still exists, since the client is
        // a member of the base fixture and is destroyed later.
        controller.reset();
        gametest::Fixture::TearDown();
    }
    // Clicks dx, dy pixels from the component's top left corner. The component is read only on the
    // first line, so a click may delete it; callers that trigger a rebuild must fetch the button
    // again from the view.
    void Click(ui::Component *component, int dx = 5, int dy = 5, int button = 1)
    {
        const int x = component->position.x + dx, y = component->position.y + dy;
        // A rebuilt list halts the window's dispatch until the next frame, as in the running program.
        engine.Tick();
        engine.FeedMouseMove(x, y);
        engine.FeedMouseDown(x, y, button);
        engine.FeedMouseUp(x, y, button);
        engine.Tick();
    }
    // An online save record without field data: the bar shows its name, votes and tags.
    static SaveInfo OnlineSave(int id, const char *user, int mine, std::vector<ByteString> tags)
    {
        // Only the id, author, vote and tags vary between tests, so a difference in how the bar
        // shows two of these saves comes from one of those four.
        return SaveInfo(id, 0, 0, 3, 1, mine, user, String("Bridge"), String(), true, std::move(tags));
    }
};

class Counted : public Notification
{
public:
    Counted(const char *text, int &count_) : Notification(String(text)), count(count_) {}
    void Action() override { count++; }
    // Refers to the test's own counter, which must exist for as long as Action can be called.
    int &count;
};
}

TEST_F(GameViewBarTest, BottomBarAsItOpens)
{
    SplitButton *save = view->GetSaveButton();
    EXPECT_EQ(save->position, ui::Point(37, 408));
    EXPECT_EQ(save->GetText(), String("[untitled simulation]"));
    EXPECT_FALSE(save->GetShowSplit());
    EXPECT_EQ(save->GetToolTip2(), String("Save the simulation to your hard drive. Login to save online."));
    EXPECT_EQ(save->GetToolTip(), String("Overwrite the open simulation on your hard drive."));
    // Enabled even with nobody signed in and no save open, because saving to the hard drive
    // remains possible.
    EXPECT_TRUE(save->enabled) << "the user notification enables it";
    EXPECT_FALSE(view->GetReloadButton()->enabled);
    EXPECT_EQ(view->GetTagButton()->GetText(), String("[no tags set]"));
    for (ui::Button *vote : { view->GetUpVoteButton(), view->GetDownVoteButton() })
    {
        EXPECT_FALSE(vote->enabled);
        EXPECT_EQ(vote->style.borderDisabled, ui::Colour(100, 100, 100));
    }
    EXPECT_EQ(view->GetLoginButton()->GetText(), String("[sign in]"));
    EXPECT_EQ(view->GetLoginButton()->position, ui::Point(488, 408));
    EXPECT_EQ(view->GetPauseButton()->position, ui::Point(613, 408));

    // The pause button follows the model both ways.
    Click(view->GetPauseButton());
    EXPECT_TRUE(model->GetPaused());
    EXPECT_TRUE(view->GetPauseButton()->IsToggled());
    // Goes past the button: the first click paused, this call resumes, and the next click pauses
    // again, so the button's toggle must come from the model and not from counting its own clicks.
    controller->TogglePaused();
    EXPECT_FALSE(view->GetPauseButton()->IsToggled());
    Click(view->GetPauseButton());
    EXPECT_TRUE(model->GetPaused());

    // The save button's split line is drawn only while the split is shown.
    engine.Draw();
    // Reads the pixel at x 37 + 19 = 56, y 408 + 7 = 415, that is 19 pixels into the save button.
    // It is a lambda so that each call sees the latest Draw.
    const auto line = [&] { return surface.Data()[(408 + 7) * Graphics::Width + 37 + 19]; };
    EXPECT_NE(line(), 0xB4B4B4u);
    save->SetShowSplit(true);
    engine.Draw();
    EXPECT_EQ(line(), 0xB4B4B4u);
}

TEST_F(GameViewBarTest, SaveStatesVotesAndTags)
{
    // The name matters below: a save by "alice" counts as the user's own and shows the split, one
    // by "bob" does not.
    model->SetUser(User(7, "alice"));
    EXPECT_EQ(view->GetLoginButton()->GetText(), String("alice"));
    EXPECT_TRUE(view->GetLoginButton()->GetShowSplit());
    EXPECT_EQ(view->GetLoginButton()->GetToolTip2(), String("Edit profile"));

    SaveInfo other = OnlineSave(12, "bob", 0, { "bridge", "steel" });
    model->SetSave(&other);
    SplitButton *save = view->GetSaveButton();
    EXPECT_EQ(save->GetText(), String("Bridge"));
    EXPECT_FALSE(save->GetShowSplit());
    EXPECT_EQ(save->GetToolTip2(), String("Upload a new simulation. Hold Ctrl to save offline."));
    EXPECT_TRUE(view->GetUpVoteButton()->enabled);
    EXPECT_TRUE(view->GetTagButton()->enabled);
    EXPECT_EQ(view->GetTagButton()->GetText(), String("bridge steel"));
    EXPECT_TRUE(view->GetReloadButton()->enabled);

    SaveInfo own = OnlineSave(13, "alice", 1, {});
    model->SetSave(&own);
    EXPECT_TRUE(save->GetShowSplit());
    EXPECT_EQ(save->GetToolTip(), String("Re-upload the current simulation"));
    EXPECT_EQ(save->GetToolTip2(), String("Modify simulation properties"));
    EXPECT_FALSE(view->GetUpVoteButton()->enabled);
    // The vote of 1 passed to OnlineSave colours the up button, while the down button keeps its
    // black background.
    EXPECT_EQ(view->GetUpVoteButton()->style.backgroundDisabled, ui::Colour(0, 108, 10));
    EXPECT_EQ(view->GetDownVoteButton()->style.backgroundDisabled, ui::Colour(0, 0, 0));
    EXPECT_EQ(view->GetTagButton()->GetText(), String("[no tags set]"));

    // Two saves may not be saved over, unless Ctrl is held.
    SaveInfo blocked = OnlineSave(404, "bob", 0, {});
    model->SetSave(&blocked);
    EXPECT_FALSE(save->enabled);
    // Holding Ctrl switches the bar to offline saving, so the id no longer matters. The save
    // button's colours are inverted meanwhile, and the search button's tip changes with it.
    engine.FeedKeyPress(KeyLCtrl, 0, false, false, true, false);
    EXPECT_TRUE(save->enabled);
    EXPECT_EQ(save->style.backgroundNormal, ui::Colour(255, 255, 255));
    EXPECT_EQ(save->style.textNormal, ui::Colour(0, 0, 0));
    EXPECT_EQ(view->GetSearchButton()->GetToolTip(), String("Open a simulation from your hard drive."));
    EXPECT_EQ(save->GetToolTip2(), String("Save the simulation to your hard drive."));
    engine.FeedKeyRelease(KeyLCtrl, 0, false, false, false, false);
    EXPECT_FALSE(save->enabled);
    EXPECT_EQ(save->style.backgroundNormal, ui::Colour(0, 0, 0));
    EXPECT_EQ(view->GetSearchButton()->GetToolTip(),
        String("Find & open a simulation. Hold Ctrl to load offline saves."));

    // Nothing in the test writes this path; the bar needs only the display name, which is compared
    // with the file object's own answer.
    SaveFile file("Saves/tower.kvs");
    model->SetSaveFile(&file);
    EXPECT_EQ(save->GetText(), file.GetDisplayName());
    EXPECT_FALSE(view->GetUpVoteButton()->enabled);
    EXPECT_FALSE(view->GetTagButton()->enabled);
    EXPECT_EQ(view->GetTagButton()->GetText(), String("[no tags set]"));
    engine.FeedKeyPress(KeyLCtrl, 0, false, false, true, false);
    // With a local file open, the split depends on Ctrl: it appears on the press and goes on the
    // release.
    EXPECT_TRUE(save->GetShowSplit());
    engine.FeedKeyRelease(KeyLCtrl, 0, false, false, false, false);
    EXPECT_FALSE(save->GetShowSplit());
}

TEST_F(GameViewBarTest, SplitZonesRunTheirOwnActions)
{
    struct Recorder : SplitButtonAction
    {
        int left = 0, right = 0;
        void OnLeftAction(SplitButton *) override { left++; }
        void OnRightAction(SplitButton *) override { right++; }
    };
    // The last argument puts the split 19 pixels from the left edge. Of the clicks below, 5 and 18
    // fall left of it, 40 and 19 right, so 18 is the last left pixel and 19 the first right one.
    auto *button = new SplitButton(ui::Point(100, 100), ui::Point(92, 15), String("x"), String("L"), String("R"), 19);
    auto *recorder = new Recorder;
    button->SetSplitActionCallback(recorder);
    view->AddComponent(button);
    Click(button, 5, 5);
    Click(button, 40, 5);
    Click(button, 18, 5);
    Click(button, 19, 5);
    EXPECT_EQ(recorder->left, 2);
    EXPECT_EQ(recorder->right, 2);
    button->enabled = false;
    Click(button, 5, 5);
    // Still 2: a disabled button runs neither action.
    EXPECT_EQ(recorder->left, 2);
    // The zone's tip: the left one only while the split is shown.
    button->enabled = true;
    // The button stands at 100, 100, so this is offset 5, inside the left zone. The same offset
    // gives the right tip once the split is hidden.
    engine.FeedMouseMove(105, 105);
    engine.Tick();
    EXPECT_EQ(view->GetButtonTip(), String("L"));
    button->SetShowSplit(false);
    button->ShowZoneToolTip(5);
    EXPECT_EQ(view->GetButtonTip(), String("R"));
}

// The close button's own action deletes its notification and rebuilds the list it is in; it must
// outlive that event (the sanitizer build catches a use after free here).
TEST_F(GameViewBarTest, NotificationsStackAndCloseThemselves)
{
    int clicks = 0;
    for (const char *text : { "First", "Second", "Third" })
        model->AddNotification(new Counted(text, clicks));
    // A reference to the view's own list, so it shows the rebuilt buttons after a click; pointers
    // copied out of it earlier would not.
    const std::vector<ui::Button *> &buttons = view->GetNotificationButtons();
    // Two buttons for each notification: the text at the even index, its close button at the odd
    // one after it.
    ASSERT_EQ(buttons.size(), 6u);
    // The first notification sits lowest and each later one 17 pixels higher: 361, 344, 327.
    const int ys[] = { 361, 344, 327 };
    for (size_t i = 0; i < 3; i++)
    {
        EXPECT_EQ(buttons[2 * i]->position.y, ys[i]);
        EXPECT_EQ(buttons[2 * i]->position.x + buttons[2 * i]->size.x, 590);
        EXPECT_EQ(buttons[2 * i + 1]->position, ui::Point(592, ys[i]));
    }
    // Index 2 is the text of "Second"; clicking a text runs Action.
    Click(buttons[2]);
    EXPECT_EQ(clicks, 1);
    // Index 1 closes "First". The other two move down, so "Second" takes over the place at 361.
    Click(buttons[1]);
    ASSERT_EQ(model->GetNotifications().size(), 2u);
    EXPECT_EQ(model->GetNotifications()[0]->Message, String("Second"));
    // An assertion that stops the test, since the lines after it index into the list.
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[0]->GetText(), String("Second"));
    EXPECT_EQ(buttons[0]->position.y, 361);
    engine.Draw();
}

TEST_F(GameViewBarTest, QuickOptionsShowAndChangeTheirSettings)
{
    const std::vector<ui::Button *> &buttons = view->GetQuickOptionButtons();
    ASSERT_EQ(buttons.size(), 6u);
    const char *icons[] = { "P", "G", "D", "N", "A", "C" };
    for (size_t i = 0; i < 6; i++)
    {
        EXPECT_EQ(buttons[i]->GetText(), String(icons[i]));
        EXPECT_EQ(buttons[i]->position, ui::Point(613, 1 + 16 * int(i)));
        // Only "D", at index 2, starts switched on.
        EXPECT_EQ(buttons[i]->IsToggled(), i == 2) << icons[i];
    }
    Click(buttons[1]);
    EXPECT_TRUE(model->GetGravityGrid());
    EXPECT_TRUE(buttons[1]->IsToggled());
    // A change from the keyboard reaches the button through the model.
    controller->ToggleGravityGrid();
    EXPECT_FALSE(buttons[1]->IsToggled());
    Click(buttons[0]);
    EXPECT_NE(model->GetSimulation()->prettyZozuve, 0);
    EXPECT_TRUE(buttons[0]->IsToggled());
    // Rebuilding the options leaves no listener pointing at a deleted button.
    model->BuildQuickOptionMenu([this] { controller->ShowConsole(); });
    // Notifies whatever is still listening, so a listener left over from the replaced buttons
    // would be reached here. The size stays 6 because a rebuild replaces the buttons instead of
    // adding more.
    model->UpdateQuickOptions();
    EXPECT_EQ(view->GetQuickOptionButtons().size(), 6u);
}

TEST_F(GameViewBarTest, DecorationPresetsAndPicker)
{
    EXPECT_EQ(view->GetColourPickerButton()->GetParentWindow(), nullptr);
    controller->SetActiveMenu(GameModel::DecorationMenu);
    model->SetColourSelectorVisibility(true);
    ASSERT_FALSE(view->GetColourPresetButtons().empty());
    EXPECT_EQ(view->GetColourPickerButton()->GetParentWindow(), view);
    ToolButton *second = view->GetColourPresetButtons()[1];
    EXPECT_EQ(second->position, ui::Point(36, 385));
    EXPECT_EQ(second->GetParentWindow(), view);
    // Copied before the click, because the button it comes from does not survive it; later checks
    // go through the view again.
    const ui::Colour colour = second->style.backgroundNormal;
    // The click rebuilds the row, this button included.
    Click(second);
    EXPECT_EQ(model->GetActiveColourPreset(), 1);
    EXPECT_EQ(model->GetColourSelectorColour(), colour);
    // 0 marks the selected preset and -1 one that is not selected.
    EXPECT_EQ(view->GetColourPresetButtons()[1]->GetSelectionState(), 0);
    EXPECT_EQ(view->GetColourPresetButtons()[0]->GetSelectionState(), -1);
    EXPECT_EQ(view->GetColourPickerButton()->style.backgroundNormal, colour);
    // The decoration tools' pictures carry the colour.
    bool painted = false;
    for (ToolButton *button : view->GetToolButtons())
        if (button->GetToolIdentifier() == "DEFAULT_DECOR_SET" && button->style.IconImage())
        {
            const uint32_t pixel = button->style.IconImage()->pixels[0];
            // Each channel is scaled by 255 / 256 and rounded down, so 255 becomes 254 and 200
            // becomes 199. If several buttons match, the last one decides.
            painted = pixel == (uint32_t(colour.red * 255 / 256) << 16 | uint32_t(colour.green * 255 / 256) << 8 |
                                   uint32_t(colour.blue * 255 / 256));
        }
    EXPECT_TRUE(painted);
    model->SetColourSelectorVisibility(false);
    EXPECT_EQ(view->GetColourPickerButton()->GetParentWindow(), nullptr);
    // Hiding takes the preset buttons out of the window but keeps them in the view's list, so
    // index 0 is still there to ask.
    EXPECT_EQ(view->GetColourPresetButtons()[0]->GetParentWindow(), nullptr);
    engine.Draw();
}

TEST(GameViewDecorationIcon, PicturesByMode)
{
    // Set: the colour darkened by its alpha; clear: the same with a cross in the opposite colour.
    auto set = GameView::DecorationIcon(0, 200, 100, 50, 128);
    EXPECT_EQ(set->width, 26);
    EXPECT_EQ(set->height, 14);
    // Alpha 128 halves each channel: 200 * 128 / 256 = 100, and likewise 50 and 25.
    EXPECT_EQ(set->pixels[0], uint32_t(100 << 16 | 50 << 8 | 25));
    auto clear = GameView::DecorationIcon(1, 0, 0, 0, 255);
    const uint32_t cross = uint32_t(126 << 16 | 126 << 8 | 126);
    // Pixels are stored row by row, 26 to a row, so this is column 9 of row 3. The three points
    // checked are corners of the cross; pixel 0 lies outside it and stays black.
    EXPECT_EQ(clear->pixels[3 * 26 + 9], cross);
    EXPECT_EQ(clear->pixels[3 * 26 + 16], cross);
    EXPECT_EQ(clear->pixels[10 * 26 + 16], cross);
    EXPECT_EQ(clear->pixels[0], 0u);
    // Smudge: a green to blue ramp across.
    auto smudge = GameView::DecorationIcon(6, 0, 0, 0, 0);
    EXPECT_EQ(smudge->pixels[0], uint32_t(254 << 8));
    // At column 25 green has fallen to 33150 / 256 = 129 and blue has risen to 31875 / 256 = 124.
    // Column 0 starts with green at 65025 / 256 = 254 and no blue.
    EXPECT_EQ(smudge->pixels[25], uint32_t((65025 - 1275 * 25) / 256 << 8 | 1275 * 25 / 256));
    // Add: grey with a "+" in the colour somewhere near the middle.
    auto add = GameView::DecorationIcon(2, 255, 0, 0, 255);
    EXPECT_EQ(add->pixels[0], uint32_t(49 << 16 | 49 << 8 | 49));
    bool glyph = false;
    // Searches the whole picture, so the glyph's exact place and shape may change. A background
    // pixel gives exactly 49 here, so only a redder one counts.
    for (int i = 0; i < 26 * 14; i++)
        glyph = glyph || (add->pixels[i] >> 16) > 49;
    EXPECT_TRUE(glyph);
}
