// The sign tool and window: making, editing, moving and deleting signs, and the tool's hit test.
#include <gtest/gtest.h>

#include <memory>

#include "GameTestSupport.h"
#include "game/model/GameModel.h"
#include "game/tools/SignTool.h"
#include "game/windows/SignWindow.h"
#include "rendering/SignBox.h"
#include "sim/SignText.h"
#include "sim/Simulation.h"
#include "ui/DropDown.h"
#include "ui/Textbox.h"

namespace
{
// The model owns both the simulation and the sign tool, so the two plain pointers are valid until
// TearDown resets it.
class SignToolTest : public gametest::Fixture
{
protected:
    std::unique_ptr<GameModel> model;
    Simulation *sim = nullptr;
    SignTool *tool = nullptr;

    void SetUp() override
    {
        gametest::Fixture::SetUp();
        model = std::make_unique<GameModel>(*client);
        sim = model->GetSimulation();
        // The cast gives null if the identifier is unknown or belongs to another kind of tool; the
        // assert then stops the test before its body uses the pointer.
        tool = dynamic_cast<SignTool *>(model->GetToolFromIdentifier("DEFAULT_UI_SIGN"));
        ASSERT_NE(tool, nullptr);
    }
    void TearDown() override
    {
        // An open sign window was given the tool and the simulation, so it has to go before the
        // model that owns them.
        Drop();
        model.reset();
        gametest::Fixture::TearDown();
    }
    // Null when the top window is of another kind or there is none, which lets tests use it to
    // check that no sign window opened.
    SignWindow *Shown() const { return dynamic_cast<SignWindow *>(engine.GetWindow()); }
    // A window closed by its own action is only marked; one still current is taken off and deleted.
    void Drop()
    {
        if (SignWindow *w = Shown())
        {
            w->CloseIfCurrent();
            delete w;
        }
    }
};
}

TEST_F(SignToolTest, ANewSignIsAddedOnlyWithText)
{
    tool->Click(sim, nullptr, {100, 120});
    SignWindow *w = Shown();
    ASSERT_NE(w, nullptr);
    w->OkayAction(); // empty text
    EXPECT_TRUE(sim->signs.empty());
    // OkayAction closes the window but leaves the object alive, so the test deletes it.
    delete w;

    tool->Click(sim, nullptr, {100, 120});
    w = Shown();
    ASSERT_NE(w, nullptr);
    w->TextBox()->SetText("hello");
    // Set to 2 so that the check below shows the chosen value reached the sign.
    w->Justification()->SelectByValue(2);
    w->OkayAction();
    delete w;
    ASSERT_EQ(sim->signs.size(), 1u);
    EXPECT_EQ(sim->signs[0].text.ToUtf8(), "hello");
    EXPECT_EQ(sim->signs[0].x, 100);
    EXPECT_EQ(sim->signs[0].y, 120);
    EXPECT_EQ(sim->signs[0].justification, 2);
}

TEST_F(SignToolTest, AnExistingSignChangesAsItIsTypedAndMovesWithinTheField)
{
    sim->signs.emplace_back(String("abc"), 200, 200, 1);
    // A reference into the vector, valid just as long as no sign is added or removed while it is
    // in use.
    const Sign &sign = sim->signs[0];
    int x0, y0, w, h;
    // The box is worked out from the text as displayed, so the clicks below hit it whatever size
    // the font gives it.
    ScreenBox(sign, DisplayText(sign, *sim), &x0, &y0, &w, &h);
    // The box's border is not inside it.
    tool->Click(sim, nullptr, {x0, y0 + h / 2});
    ASSERT_NE(Shown(), nullptr);
    // The click on the border opened a window for a new sign, and that sign does not join the list
    // before it is confirmed.
    EXPECT_EQ(sim->signs.size(), 1u);
    Drop();
    tool->Click(sim, nullptr, {x0 + w / 2, y0 + h / 2});
    SignWindow *window = Shown();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(sim->signs[0].text.ToUtf8(), "abc"); // opening changes nothing
    window->TextBox()->SetText("abcd");
    window->SignTextAction();
    // The sign has already changed, before OkayAction is called.
    EXPECT_EQ(sim->signs[0].text.ToUtf8(), "abcd");

    window->MoveAction();
    ASSERT_TRUE(window->IsMoving());
    window->DispatchMouseMove(300, 100, 0, 0);
    EXPECT_EQ(sim->signs[0].x, 300);
    EXPECT_EQ(sim->signs[0].y, 100);
    window->DispatchMouseMove(700, 100, 0, 0); // beyond the field
    // A position off the field is ignored as a whole and not clamped to the edge, so x stays at
    // 300.
    EXPECT_EQ(sim->signs[0].x, 300);
    // This click just ends the move. Its own position, (0, 0), must not reach the sign, which the
    // checks after OkayAction confirm.
    window->DispatchMouseDown(0, 0, 1);
    EXPECT_FALSE(window->IsMoving());
    window->OkayAction();
    delete window;
    EXPECT_EQ(sim->signs[0].x, 300);
    EXPECT_EQ(sim->signs[0].text.ToUtf8(), "abcd");
}

// The order is what matters: filling the gap with the last sign would also leave two, but as s2,
// s1.
TEST_F(SignToolTest, DeletingTheFirstKeepsTheOthersInOrder)
{
    for (int i = 0; i < 3; i++)
        sim->signs.emplace_back(String("s") + String(std::to_string(i).c_str()), 50 + 100 * i, 200, 1);
    auto *window = new SignWindow(tool, sim, 0, {0, 0});
    window->DeleteAction();
    delete window;
    ASSERT_EQ(sim->signs.size(), 2u);
    EXPECT_EQ(sim->signs[0].text.ToUtf8(), "s1");
    EXPECT_EQ(sim->signs[1].text.ToUtf8(), "s2");
}

TEST_F(SignToolTest, AFullFieldTakesNoNewSign)
{
    for (int i = 0; i < SignTool::MaxSigns; i++)
        sim->signs.emplace_back(String("x"), 20 + 30 * i, 300, 1);
    // The signs stand in a row at y 300 and the click is at y 50, so it hits none of them and
    // could only mean a new sign.
    tool->Click(sim, nullptr, {300, 50});
    EXPECT_EQ(Shown(), nullptr);
}
