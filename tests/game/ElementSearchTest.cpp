// The element search window: the ranking of names, the 84-button grid, and what a pick does with the
// mouse button and the modifier keys, typed and clicked through the engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game/windows/ElementSearchActivity.h"
#include "game/model/Favorite.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "game/tools/Tool.h"
#include "game/view/ToolButton.h"
#include "records/ElementIds.h"
#include "ui/Textbox.h"

namespace
{
// Runs the search window two ways: its static ranking is checked on hand-made tools, and the rest
// goes through a real controller with events fed to the engine. The fixture puts the game view at
// the bottom of the window stack, and the search window opens on top of it. A test then types or
// clicks, waits for the window to close and reads the model's tool slots to see what was picked.
// The fixture's window pointer has to be null or point to a live window, because teardown deletes
// it.
constexpr int KeyReturn = 13;
constexpr int KeyLCtrl = 0x400000E0;
constexpr int KeyLShift = 0x400000E1;
constexpr int KeyLAlt = 0x400000E2;

std::vector<ByteString> Names(const std::vector<Tool *> &tools)
{
    std::vector<ByteString> names;
    for (Tool *tool : tools)
        names.push_back(tool->GetName());
    return names;
}

class ElementSearchTest : public gametest::Fixture
{
protected:
    std::unique_ptr<GameController> controller;
    GameModel *model = nullptr;
    ElementSearchActivity *search = nullptr;

    void SetUp() override
    {
        // The base fixture goes first because the controller is built on its client, and the view
        // is pushed onto its engine.
        gametest::Fixture::SetUp();
        controller = std::make_unique<GameController>(GameController::InterpreterFactory{}, *client);
        model = controller->GetModel();
        engine.PushWindow(controller->GetView());
        engine.Tick();
    }
    void TearDown() override
    {
        // A window still on top is popped before it is deleted, so the engine keeps no pointer to
        // it. After a successful Closed() the pointer is null and the delete does nothing. The
        // window goes before the controller it was opened with.
        if (engine.GetWindow() == search)
            engine.PopWindow();
        delete search;
        controller.reset();
        gametest::Fixture::TearDown();
    }
    void Open()
    {
        search = ElementSearchActivity::Open(controller.get());
        // Without this tick, text or clicks fed right after opening would come too early for the
        // new window.
        engine.Tick();
    }
    void Type(const char *text)
    {
        engine.FeedTextInput(String(text));
        engine.Tick();
    }
    void Click(ui::Component *component, int button)
    {
        // Component positions are relative to the window. The 5 pixels move the point off the
        // corner: a button at (10, 50) is clicked at (15, 55) from the window's corner.
        const int x = search->position.x + component->position.x + 5;
        const int y = search->position.y + component->position.y + 5;
        engine.FeedMouseMove(x, y);
        engine.FeedMouseDown(x, y, button);
        engine.FeedMouseUp(x, y, button);
    }
    // Ticks until the window has closed (it deletes itself), at most a few frames.
    bool Closed()
    {
        // Only the pointer values are compared, since the object may already be gone after a tick.
        // On failure the pointer is kept, so a test can go on using the open window.
        for (int i = 0; i < 3 && engine.GetWindow() == search; i++)
            engine.Tick();
        if (engine.GetWindow() == search)
            return false;
        search = nullptr;
        return true;
    }
};
}

TEST(ElementSearchRank, ExactThenPrefixThenContained)
{
    // Owns the tools for the whole test; the ranking gets plain pointers to them. The order of the
    // names matters, because equally good matches are expected in this order.
    std::vector<std::unique_ptr<Tool>> owned;
    std::vector<Tool *> tools;
    for (const char *name : { "DUST", "SAND", "WATR", "DSTW", "ST\xC3\x89L" })
    {
        owned.push_back(std::make_unique<Tool>(0, name, String(), 0, 0, 0, ByteString("X_") + name));
        tools.push_back(owned.back().get());
    }
    struct Case
    {
        const char *query;
        std::vector<ByteString> expected;
    };
    // For "st", the name starting with it comes first although it is last in the list; DUST and
    // DSTW only contain it and keep their list order. An empty query keeps the whole list as it
    // stands.
    const Case cases[] = {
        { "st", { "ST\xC3\x89L", "DUST", "DSTW" } },
        { "dust", { "DUST" } },
        { "d", { "DUST", "DSTW", "SAND" } },
        { "W", { "WATR", "DSTW" } },
        { "sand", { "SAND" } },
        { "", { "DUST", "SAND", "WATR", "DSTW", "ST\xC3\x89L" } },
        { "zz", {} },
        // Letters outside ASCII keep their case.
        { "st\xC3\xA9l", {} },
        { "ST\xC3\x89L", { "ST\xC3\x89L" } },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(Names(ElementSearchActivity::Rank(tools, ByteString(c.query).FromUtf8())), c.expected);
    }
}

TEST_F(ElementSearchTest, TypingNarrowsTheGrid)
{
    Open();
    ASSERT_EQ(engine.GetWindow(), search);
    EXPECT_EQ(search->size, ui::Point(236, 302));
    // Every tool at first, as far as 7 columns of 12 rows hold them.
    const auto &buttons = search->ResultButtons();
    ASSERT_EQ(buttons.size(), 84u);
    EXPECT_EQ(buttons[0]->position, ui::Point(10, 50));
    EXPECT_EQ(buttons[6]->position, ui::Point(196, 50));
    EXPECT_EQ(buttons[7]->position, ui::Point(10, 69));
    // Columns are 31 pixels apart and rows 19. Index 83 is column 6 of row 11: 10 + 6 * 31 = 196
    // and 50 + 11 * 19 = 259.
    EXPECT_EQ(buttons[83]->position, ui::Point(196, 259));
    Type("dus");
    ASSERT_FALSE(buttons.empty());
    EXPECT_EQ(buttons[0]->GetToolIdentifier(), "DEFAULT_PT_DUST");
    EXPECT_EQ(search->FirstResult()->GetIdentifier(), "DEFAULT_PT_DUST");
    engine.Draw();
}

TEST_F(ElementSearchTest, MouseButtonsPickTheirSlots)
{
    struct Case
    {
        const char *query;
        int mouse, slot;
        ByteString identifier;
    };
    // Button numbers and slots do not run in parallel: button 3 fills slot 1 and button 2 fills
    // slot 2.
    const Case cases[] = {
        { "watr", 1, 0, "DEFAULT_PT_WATR" },
        { "sand", 3, 1, "DEFAULT_PT_SAND" },
        { "glas", 2, 2, "DEFAULT_PT_GLAS" },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.query);
        Open();
        Type(c.query);
        ASSERT_FALSE(search->ResultButtons().empty());
        EXPECT_EQ(search->ResultButtons()[0]->GetToolIdentifier(), c.identifier);
        Click(search->ResultButtons()[0], c.mouse);
        EXPECT_TRUE(Closed());
        ASSERT_NE(model->GetActiveTool(c.slot), nullptr);
        EXPECT_EQ(model->GetActiveTool(c.slot)->GetIdentifier(), c.identifier);
    }
    // The buttons of the chosen tools carry their slot's border.
    Open();
    Type("watr");
    // WATR went into slot 0 in the first round and the later picks used other slots, so it is
    // still selected there.
    EXPECT_EQ(search->ResultButtons()[0]->GetSelectionState(), 0);
    EXPECT_EQ(search->ResultButtons()[0]->style.borderNormal, ui::Colour(255, 0, 0));
}

TEST_F(ElementSearchTest, OkAndReturnWithAndWithoutResults)
{
    Open();
    Type("qqqq");
    EXPECT_EQ(search->FirstResult(), nullptr);
    search->OkAction();
    // Closed() gives up after three ticks and leaves the pointer set, which the Return key below
    // relies on.
    EXPECT_FALSE(Closed()) << "OK without a result leaves the window open";
    engine.FeedKeyPress(KeyReturn, 0, false, false, false, false);
    EXPECT_TRUE(Closed()) << "Return closes it even without a result";

    Open();
    Type("dmnd");
    engine.FeedKeyPress(KeyReturn, 0, false, false, false, false);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(model->GetActiveTool(0)->GetIdentifier(), "DEFAULT_PT_DMND");
}

TEST_F(ElementSearchTest, ModifiersFavouriteOrReplace)
{
    Tool *before = model->GetActiveTool(0);
    // The second round picks a tool that is already a favourite. A toggle would fail the
    // IsFavorite check after the loop, and a double entry would survive the single removal.
    for (int round = 0; round < 2; round++)
    {
        Open();
        Type("coal");
        engine.FeedKeyPress(KeyLCtrl, 0, false, false, true, false);
        // The last three flags are Shift, Ctrl and Alt, so this event reports both keys as held.
        engine.FeedKeyPress(KeyLShift, 0, false, true, true, false);
        search->OkAction();
        EXPECT_TRUE(Closed());
    }
    EXPECT_TRUE(Favorite::Ref().IsFavorite("DEFAULT_PT_COAL"));
    EXPECT_EQ(model->GetActiveTool(0), before);
    Favorite::Ref().RemoveFavorite("DEFAULT_PT_COAL");
    EXPECT_FALSE(Favorite::Ref().IsFavorite("DEFAULT_PT_COAL")) << "added only once";

    Open();
    Type("coal");
    engine.FeedKeyPress(KeyLCtrl, 0, false, false, true, false);
    engine.FeedKeyPress(KeyLAlt, 0, false, false, true, true);
    Click(search->ResultButtons()[0], 1);
    EXPECT_TRUE(Closed());
    // Ctrl+Alt with button 1 fills slot 3, not slot 0 as a plain click does.
    ASSERT_NE(model->GetActiveTool(3), nullptr);
    EXPECT_EQ(model->GetActiveTool(3)->GetIdentifier(), "DEFAULT_PT_COAL");
    EXPECT_EQ(model->GetActiveTool(0), before);
    engine.FeedKeyRelease(KeyLCtrl, 0, false, false, false, true);
    engine.FeedKeyRelease(KeyLAlt, 0, false, false, false, false);
}

TEST_F(ElementSearchTest, TheViewOpensIt)
{
    // The E key and the button above the pause button.
    engine.FeedKeyPress('e', 0, false, false, false, false);
    EXPECT_NE(dynamic_cast<ElementSearchActivity *>(engine.GetWindow()), nullptr);
    // Keeping the pointer lets Closed() follow this window and teardown delete it if a check
    // fails.
    search = dynamic_cast<ElementSearchActivity *>(engine.GetWindow());
    engine.Tick(); // a window just shown takes input from the next frame
    // 27 is Escape.
    engine.FeedKeyPress(27, 0, false, false, false, false);
    EXPECT_TRUE(Closed());
    engine.Tick();
    engine.FeedMouseMove(620, 399);
    engine.FeedMouseDown(620, 399, 1);
    engine.FeedMouseUp(620, 399, 1);
    search = dynamic_cast<ElementSearchActivity *>(engine.GetWindow());
    EXPECT_NE(search, nullptr);
}
