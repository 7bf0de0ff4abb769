/*
 * Drives context menus and drop-down lists with fed input events and checks where they open, what
 * closes them and which choice reaches the owner. Click and Key feed raw events and then tick the
 * engine once, so assertions see the state after that tick. MenuSource opens its menu on button 3
 * and logs the ids handed back, while Changes logs the options a drop-down reports. Both popups
 * are windows of their own: an open one is what engine.GetWindow() returns, and closing it brings
 * back the window beneath, which is how the tests tell open from closed. Click positions are
 * surface pixels, so they add up window, component and row offsets.
 */
#include "UiTest.h"

#include "ui/ContextMenu.h"
#include "ui/DropDown.h"

#include <memory>

namespace
{
class MenuTest : public uitest::Fixture
{
protected:
    void Click(int x, int y, int button = 1)
    {
        engine.FeedMouseMove(x, y);
        engine.FeedMouseDown(x, y, button);
        engine.FeedMouseUp(x, y, button);
        engine.Tick();
    }
    void Key(int key)
    {
        engine.FeedKeyPress(key, 0, false, false, false, false);
        engine.Tick();
    }
};

// A component offering a menu on a right click, as labels and text boxes do; it records the choices and
// can react to them.
class MenuSource : public ui::Component
{
public:
    // Entries get the ids 10, 11 and so on, all enabled, so an id in the log cannot be mistaken
    // for an index.
    MenuSource(ui::Point position_, ui::Point size_, int entryCount) : ui::Component(position_, size_)
    {
        menu = std::make_unique<ui::ContextMenu>(this);
        for (int i = 0; i < entryCount; ++i)
            menu->AddItem(ui::ContextMenuEntry(10 + i, String("entry"), true));
    }
    // The press arrives in the component's own coordinates, but Show takes surface ones. With the
    // source at (100, 100), a press at surface (110, 110) arrives as (10, 10) and opens the menu
    // at (110, 110).
    void OnMousePressInside(int x, int y, int button) override
    {
        if (button == 3)
            menu->Show(ScreenPosition().x + x, ScreenPosition().y + y);
    }
    void OnMenuItemChosen(int id) override
    {
        // Logged before react runs, because react may delete this object; nothing here may touch a
        // member after that call.
        chosen.push_back(id);
        if (react)
            react(id);
    }

    std::unique_ptr<ui::ContextMenu> menu;
    std::vector<int> chosen;
    std::function<void(int)> react;
};

// A menu is 100 wide and 16 * entries - 1 high: 2 entries give 31, 30 give 479. It flips left by
// its width once x + 100 passes 629, and moves up by its height once y + height passes 424. So 529
// stays while 530 becomes 430, and 410 + 15 = 425 moves up to 395.
TEST_F(MenuTest, TheMenuStaysOnTheSurfaceAtItsEdges)
{
    struct Case
    {
        int x, y, entries;
        ui::Point position;
        int height;
    } cases[] = {
        { 600, 420, 2, { 500, 389 }, 31 },  // both edges: left by 100, up by its height
        { 529, 100, 1, { 529, 100 }, 15 },  // the last x that opens to the right
        { 530, 100, 1, { 430, 100 }, 15 },
        { 10, 409, 1, { 10, 409 }, 15 },    // ends exactly at the bottom: stays
        { 10, 410, 1, { 10, 395 }, 15 },
        { 10, 5, 30, { 10, 0 }, 479 },      // taller than the room above: up by no more than y
    };
    MenuSource source(ui::Point(0, 0), ui::Point(10, 10), 0);
    for (const Case &c : cases)
    {
        ui::ContextMenu menu(&source);
        for (int i = 0; i < c.entries; ++i)
            menu.AddItem(ui::ContextMenuEntry(i, String("e")));
        menu.Show(c.x, c.y);
        EXPECT_EQ(menu.position, c.position) << c.x << "," << c.y;
        EXPECT_EQ(menu.size, ui::Point(100, c.height)) << c.x << "," << c.y;
        EXPECT_EQ(engine.GetWindow(), &menu);
        // One button per entry, overlapping its neighbour by a pixel.
        ASSERT_EQ(int(menu.EntryButtons().size()), c.entries);
        // Buttons step by 15 although they are 16 high, which gives the shared pixel row: with two
        // entries the last one starts at 1 + 15 = 16.
        EXPECT_EQ(menu.EntryButtons().back()->position, ui::Point(1, 1 + 15 * (c.entries - 1)));
        EXPECT_EQ(menu.EntryButtons().back()->size, ui::Point(98, 16));
    }
}

// Show builds the buttons from the entries, so edits made while the menu is open leave the visible
// buttons alone until Show runs again.
TEST_F(MenuTest, EntryChangesShowAtTheNextShowWithFreshButtons)
{
    MenuSource source(ui::Point(0, 0), ui::Point(10, 10), 0);
    ui::ContextMenu menu(&source);
    menu.AddItem(ui::ContextMenuEntry(0, String("Copy")));
    menu.AddItem(ui::ContextMenuEntry(1, String("Cut"), false));
    menu.AddItem(ui::ContextMenuEntry(1, String("Cut again")));
    menu.Show(50, 50);
    EXPECT_EQ(menu.ComponentCount(), 3);
    menu.RemoveItem(1);  // the first with the id
    menu.SetItemText(0, String("Copy all"));
    // No entry has the id 7, so this must change nothing; the count and texts checked below would
    // reveal a stray edit.
    menu.SetItemText(7, String("nothing"));
    EXPECT_EQ(menu.EntryButtons()[0]->GetText(), String("Copy"));
    menu.Show(50, 50);
    ASSERT_EQ(menu.ComponentCount(), 2);
    EXPECT_EQ(menu.EntryButtons()[0]->GetText(), String("Copy all"));
    EXPECT_EQ(menu.EntryButtons()[1]->GetText(), String("Cut again"));
    // Tells the two entries with id 1 apart: "Cut" was added disabled, so an enabled button proves
    // that the later one survived.
    EXPECT_TRUE(menu.EntryButtons()[1]->enabled);
}

TEST_F(MenuTest, ChoosingAnEntryClosesTheMenuAndTellsTheSource)
{
    ui::Window window(ui::Point(0, 0), ui::Point(629, 424));
    window.MakeCurrent();
    auto *source = new MenuSource(ui::Point(100, 100), ui::Point(50, 20), 2);
    // Swaps the second entry for a disabled one with the same id, so the menu holds an enabled row
    // above a disabled one.
    source->menu->RemoveItem(11);
    source->menu->AddItem(ui::ContextMenuEntry(11, String("off"), false));
    window.AddComponent(source);
    engine.Tick();

    Click(110, 110, 3);
    ui::ContextMenu *menu = source->menu.get();
    ASSERT_EQ(engine.GetWindow(), menu);
    EXPECT_EQ(menu->position, ui::Point(110, 110));
    Key(27);  // Escape leaves a context menu open
    EXPECT_EQ(engine.GetWindow(), menu);
    Click(120, 110 + 1 + 15 + 5);  // the disabled entry
    EXPECT_EQ(engine.GetWindow(), menu);
    EXPECT_TRUE(source->chosen.empty());
    // Five pixels below the menu's top edge at 110, inside the enabled first entry.
    Click(120, 115);
    EXPECT_EQ(source->chosen, std::vector<int> { 10 });
    EXPECT_EQ(engine.GetWindow(), &window);

    // A press on the frame line closes it without a choice; one just inside does not.
    struct Case
    {
        int x, y;
        bool closes;
    } cases[] = { { 110, 115, true }, { 111, 115, false }, { 209, 115, false }, { 210, 115, true },
                  { 150, 110, true }, { 150, 140, false }, { 150, 141, true }, { 400, 400, true } };
    // The menu covers x 110 to 209 and y 110 to 140 (31 high). Its left and top lines count as
    // outside, so x = 111 keeps it open and x = 110 closes it; on the far sides the first closing
    // values are 210 and 141.
    for (const Case &c : cases)
    {
        Click(110, 110, 3);
        ASSERT_EQ(engine.GetWindow(), menu);
        engine.FeedMouseMove(c.x, c.y);
        engine.FeedMouseDown(c.x, c.y, 2);
        // Checked between press and release, since it is the press that closes the menu.
        EXPECT_EQ(engine.GetWindow() == &window, c.closes) << c.x << "," << c.y;
        engine.FeedMouseUp(c.x, c.y, 2);
        engine.Tick();
        // Closes the menu in the cases that left it open, so that the next right click reaches the
        // source again.
        menu->CloseIfCurrent();
        engine.Tick();
    }
    // Still the single choice from before the loop: the button 2 presses on the enabled entry
    // closed nothing and chose nothing.
    EXPECT_EQ(source->chosen.size(), 1u);
}

TEST_F(MenuTest, AChoiceMayDeleteTheWindowThatOwnsTheMenu)
{
    // The source deletes its own window, and with it itself and the menu whose button is being
    // released; or shows the menu again, which deletes that button. The sanitizer build checks that
    // nothing of the menu runs on afterwards.
    for (bool reopen : { false, true })
    {
        // On the heap because the callback deletes it in one of the two runs; the other run
        // deletes it at the end of the loop body.
        auto *window = new ui::Window(ui::Point(0, 0), ui::Point(629, 424));
        window->MakeCurrent();
        auto *source = new MenuSource(ui::Point(100, 100), ui::Point(50, 20), 1);
        window->AddComponent(source);
        engine.Tick();
        bool deleted = false;
        // The source and window pointers are captured by value, while reopen and deleted are
        // references to locals that outlive the source.
        source->react = [&, source, window](int) {
            if (reopen)
                source->menu->Show(300, 300);
            else
            {
                // The closure itself goes with the source: nothing of it is used after the delete.
                ui::Window *doomed = window;
                // Set before the delete, because the captured reference to it is stored in the
                // closure that the delete destroys.
                deleted = true;
                delete doomed;
            }
        };
        Click(110, 110, 3);
        Click(120, 115);
        EXPECT_EQ(deleted, !reopen);
        if (reopen)
        {
            // The menu shown from inside the callback must still be current after the click: the
            // closing that belongs to the first choice may not undo the new Show.
            ASSERT_EQ(engine.GetWindow(), source->menu.get());
            EXPECT_EQ(source->chosen, std::vector<int> { 10 });
            // Without this the second choice would show the menu again, and the window could not
            // be closed and deleted below.
            source->react = nullptr;
            Click(310, 305);
            EXPECT_EQ(source->chosen, (std::vector<int> { 10, 10 }));
            window->CloseIfCurrent();
            delete window;
        }
        EXPECT_EQ(engine.GetWindow(), nullptr);
    }
}

TEST_F(MenuTest, OnItemPickedOutsideADispatchTellsTheSourceAtOnce)
{
    MenuSource source(ui::Point(0, 0), ui::Point(10, 10), 1);
    source.menu->Show(10, 10);
    // The id is passed on as given: the menu's one entry has the id 10, yet the source hears 4.
    source.menu->OnItemPicked(4);
    EXPECT_EQ(source.chosen, std::vector<int> { 4 });
    EXPECT_EQ(engine.GetWindow(), nullptr);
}

// Holds a reference to the caller's vector, so that vector has to exist whenever an option change
// is reported.
struct Changes : ui::DropDownAction
{
    explicit Changes(std::vector<ui::DropDownOption> &seen_) : seen(seen_) {}
    void OnOptionChanged(ui::DropDown *, ui::DropDownOption option) override { seen.push_back(option); }
    std::vector<ui::DropDownOption> &seen;
};

class DropDownTest : public MenuTest
{
protected:
    // Placed away from the origin so that a mix-up of window and surface coordinates shows up in
    // the tests.
    ui::Window window { ui::Point(20, 10), ui::Point(400, 300) };
    // Belongs to the window once added; the pointer is dangling after the window removes the
    // component.
    ui::DropDown *dropDown = new ui::DropDown(ui::Point(100, 50), ui::Point(80, 16));
    std::vector<ui::DropDownOption> seen;
    void SetUp() override
    {
        MenuTest::SetUp();
        window.MakeCurrent();
        dropDown->SetAction(new Changes(seen));
        window.AddComponent(dropDown);
        engine.Tick();
    }
    // Opens the list by a press on the drop-down (at surface 120 + 10, 60 + 8).
    ui::Window *Open()
    {
        Click(130, 68);
        // Returns the fixture's own window if no list opened, which is why callers compare the
        // result with it.
        return engine.GetWindow();
    }
};

TEST_F(DropDownTest, TheListCoversTheDropDownWithOneRowPerOption)
{
    // The second letter serves as the value, giving the distinct values 'n', 'w' and 'h'.
    for (const char *t : { "one", "two", "three" })
        dropDown->AddOption({ String(t), int(t[1]) });
    ui::Window *list = Open();
    ASSERT_NE(list, &window);
    // The list starts 5 pixels left of the drop-down and 3 above it. It is 80 + 2 * 5 = 90 wide,
    // and 16 * 3 + 1 = 49 high for three rows.
    EXPECT_EQ(list->position, ui::Point(20 + 100 - 5, 10 + 50 - 3));
    EXPECT_EQ(list->size, ui::Point(90, 49));
    ASSERT_EQ(list->ComponentCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        auto *row = static_cast<ui::Button *>(list->ComponentAt(i));
        EXPECT_EQ(row->position, ui::Point(1, 16 * i + 1));
        EXPECT_EQ(row->size, ui::Point(88, 16));
        // The first row alone draws a top line, so neighbouring rows are divided by one line and
        // not two.
        EXPECT_EQ(row->style.borderTop, i == 0 ? 1 : 0);
        EXPECT_EQ(row->style.borderBottom, 1);
    }
    // The third row.
    Click(115 + 20, 57 + 1 + 32 + 8);
    EXPECT_EQ(engine.GetWindow(), &window);
    EXPECT_EQ(seen, (std::vector<ui::DropDownOption> { { String("three"), 'h' } }));
    EXPECT_EQ(dropDown->SelectedOption(), ui::DropDownOption(String("three"), 'h'));
}

TEST_F(DropDownTest, EscapeOrAClickOutsideClosesTheListWithoutAChange)
{
    dropDown->AddOption({ String("one"), 1 });
    dropDown->AddOption({ String("two"), 2 });
    // Selecting from code is not reported to the action: seen is still empty at the end.
    dropDown->SelectByValue(2);
    for (bool escape : { true, false })
    {
        ASSERT_NE(Open(), &window);
        if (escape)
            Key(27);
        else
            Click(5, 400);
        EXPECT_EQ(engine.GetWindow(), &window);
    }
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(dropDown->SelectedIndex(), 1);
}

TEST_F(DropDownTest, OptionsAreKeptUniqueAndChosenByText)
{
    // With nothing selected the result is an empty text with the value -1.
    EXPECT_EQ(dropDown->SelectedOption(), ui::DropDownOption(String(), -1));
    dropDown->AddOption({ String("A"), 1 });
    dropDown->AddOption({ String("A"), 1 });
    dropDown->AddOption({ String("A"), 2 });
    dropDown->AddOption({ String("B"), 3 });
    // Text and value together make an option unique: the repeated A/1 is dropped, while A/2 is
    // kept.
    ASSERT_EQ(dropDown->Options().size(), 3u);
    // The second A selects the first: the list works by text.
    Open();
    Click(135, 57 + 1 + 16 + 8);
    EXPECT_EQ(seen, (std::vector<ui::DropDownOption> { { String("A"), 1 } }));
    EXPECT_EQ(dropDown->SelectedIndex(), 0);

    dropDown->SelectByText(String("B"));
    EXPECT_EQ(dropDown->SelectedIndex(), 2);
    // Neither the text C nor the value 9 exists, and a failed lookup leaves the selection at B.
    dropDown->SelectByText(String("C"));
    dropDown->SelectByValue(9);
    EXPECT_EQ(dropDown->SelectedIndex(), 2);
    dropDown->RemoveOption(String("A"));  // both before the selection: it follows B
    EXPECT_EQ(dropDown->SelectedOption(), ui::DropDownOption(String("B"), 3));
    dropDown->AddOption({ String("C"), 4 });
    dropDown->RemoveOption(String("B"));
    // Removing the selected option clears the selection instead of moving it to the neighbour C.
    EXPECT_EQ(dropDown->SelectedIndex(), -1);
    dropDown->SelectByValue(4);
    // SetOptions keeps the selected index, not the option. C was at index 0, so x becomes
    // selected; below, index 1 no longer exists in the shorter list and the selection drops to -1.
    dropDown->SetOptions({ { String("x"), 0 }, { String("y"), 1 } });
    EXPECT_EQ(dropDown->SelectedOption(), ui::DropDownOption(String("x"), 0));
    dropDown->SelectByValue(1);
    dropDown->SetOptions({ { String("x"), 0 } });
    EXPECT_EQ(dropDown->SelectedIndex(), -1);
}

TEST_F(DropDownTest, ItDrawsOnlyTheSelectedText)
{
    dropDown->style.backgroundNormal = ui::Colour(1, 2, 3);
    dropDown->AddOption({ String("WWWW"), 1 });
    // Counts pure white pixels inside the one-pixel frame of the drop-down, which covers surface
    // (120, 60) to (199, 75). The dark background set above keeps the fill out of the count.
    auto lit = [&] {
        engine.Draw();
        int n = 0;
        for (int y = 61; y < 75; ++y)
            for (int x = 121; x < 199; ++x)
                n += (At(x, y) & 0xFFFFFF) == 0xFFFFFF;
        return n;
    };
    // Adding an option does not select it, so no text is drawn yet.
    EXPECT_EQ(lit(), 0);
    EXPECT_EQ(At(119, 59) & 0xFFFFFF, 0x010203u);  // the fill reaches a pixel beyond the frame
    dropDown->SelectByValue(1);
    EXPECT_GT(lit(), 0);
}

TEST_F(DropDownTest, AListOutlivingItsDropDownChoosesNothing)
{
    dropDown->AddOption({ String("one"), 1 });
    ui::Window *list = Open();
    window.RemoveComponent(0);  // deletes the drop-down while its list is open
    ASSERT_EQ(engine.GetWindow(), list);
    // Hits the only row: the list still closes, but the choice has no drop-down to go to and the
    // action hears nothing.
    Click(135, 57 + 8);
    EXPECT_EQ(engine.GetWindow(), &window);
    EXPECT_TRUE(seen.empty());
}
}
